// The block of lines and the clipboard shared by every file: F4 marks a block that
// follows the bar, Alt-F4 copies it, Shift-F4 pastes the copy before the bar of any
// file.
#pragma once

#include <cstdint>

namespace editor {
class EditorView;
}

namespace editor {

// The most lines the clipboard holds.
constexpr int32_t kClipboardSize = 500;

// The copied lines, owned, and their number (-1 when empty). It lives in the
// editor's session (editor_state.h).
struct Clipboard {
    char* lines[kClipboardSize] = {};
    int16_t count = -1;
};

// Frees the session clipboard's lines; it is empty afterwards.
void clearClipboard();

int16_t markBlock(EditorView& view, int16_t key);
int16_t copyBlock(EditorView& view, int16_t key);
int16_t pasteBlock(EditorView& view, int16_t key);

}  // namespace editor
