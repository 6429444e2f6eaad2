// Commands on the current line as a whole: switching it between active and
// commented, inserting a line, deleting it. Each changes the text through the
// file's line store; one refused there (memory ran out) does nothing.
#pragma once

#include <cstdint>

#include "editor/command_table.h"

namespace editor {
class EditorView;
}

namespace editor {

// Space: a leading ";" goes, or one comes in front.
int16_t switchComment(EditorView& view, int16_t key);
// Ins and Ctrl-Ins: a copy of the current line (an empty line with Ctrl) before
// it; the bar stays on the index, which now holds the new line. Told whether the key
// was the extended Ins, since R (and Ctrl-Ins's character) have the same numbers.
int16_t insertLine(EditorView& view, CommandKey key);
// Del: the current line goes, unless it is the only one.
int16_t deleteLine(EditorView& view, int16_t key);

}  // namespace editor
