// Taking changes back and making them again: Ctrl-Z and Alt-Backspace undo the last
// command's change to the file, Ctrl-Y redoes it. The bar goes to the line that
// changed. The clipboard and the block are left as they are.
#pragma once

#include <cstdint>

#include "editor/command_table.h"

namespace editor {
class EditorView;
}

namespace editor {

// Ctrl-Z (the character 1Ah) and Alt-Backspace (the scan code 0Eh); the key of the
// other kind with the same number (Alt-[, Ctrl-N) is not one of them and does nothing.
int16_t undoChange(EditorView& view, CommandKey key);
// Ctrl-Y (the character 19h); Alt-P, whose scan code is 19h, does nothing.
int16_t redoChange(EditorView& view, CommandKey key);

}  // namespace editor
