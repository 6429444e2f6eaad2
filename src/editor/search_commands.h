// F7 asks for a text and finds the next line that holds it, Latin letters in either
// case; Shift-F7 finds the next one after that.
#pragma once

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

// The search field: a string field over the session's searchText at (2, 2) of the
// search window, 255 characters long, 71 shown. Built on first use.
widgets::InputField& searchField();

// The first line after `from` that holds text (already in upper case), comparing
// Latin letters in upper case; the last line is examined too. -1 when none does.
int32_t findLine(const doc::EditFile& file, int32_t from, const char* text);

int16_t search(EditorView& view, int16_t key);
int16_t continueSearch(EditorView& view, int16_t key);

}  // namespace editor
