// F6: shows the BIOS key word of the next key pressed, for writing key definitions.
#pragma once

#include <cstdint>

namespace editor {
class EditorView;
}

namespace editor {

int16_t showScanCode(EditorView& view, int16_t key);

}  // namespace editor
