// Editing one line's text in the one-line input field, on the bar's own row.
#pragma once

#include <cstddef>
#include <cstdint>

namespace doc {
class EditFile;
}

namespace editor {
class EditorView;
}
namespace widgets {
class InputField;
}

namespace editor {

// The longest line the field can hold; a longer line is never edited, so that no
// part of it can be lost.
constexpr size_t kLineEditWidth = 255;

// The line-edit field: a string field over the session's lineEditText at (1, 1) of
// its window, 255 characters long, as many shown as the pane is wide. Built on first use.
widgets::InputField& lineEditField();

// Edits the line at index, shown on the bar's row (the bar must be on that line).
// An accepted edit stores the new text, marks the file modified and plays the line
// when it is a SoundOf line. A line longer than the field gets a message box and
// stays as it is. The current text window is the same afterwards. 1 when a new
// text was stored.
int editLine(doc::EditFile& file, int32_t index);

// Enter: edits the current line.
int16_t editCurrentLine(EditorView& view, int16_t key);
// A mouse click: on a line of the pane, edits that line; outside the pane's rows,
// acts as F4.
int16_t mouseClick(EditorView& view, int16_t key);

}  // namespace editor
