// F6: shows the BIOS key word of the next key pressed, for writing key definitions.
#pragma once

#include <cstdint>

namespace doc {
class EditFile;
}

namespace editor {

int16_t showScanCode(doc::EditFile& view, int16_t key);

}  // namespace editor
