// F5: asks for a line number and puts the bar on that line.
#pragma once

#include <cstdint>

namespace editor {
class EditorView;
}
namespace widgets {
class InputField;
}

namespace editor {

// The go-to field: a number field over the session's gotoLineNumber at (1, 1) of
// its window, 10 wide, -32767 to 32767. Built on first use.
widgets::InputField& gotoLineField();

int16_t goToLine(EditorView& view, int16_t key);

}  // namespace editor
