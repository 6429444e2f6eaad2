/*
 * Asks for a search text in a wide tool window and brings the next line below the bar that
 * contains it to the top, ignoring the case of Latin letters. The text lives in the editor
 * session, so continueSearch can repeat the last search without asking. It trims trailing blanks
 * and upper-cases the stored text before findLine scans forward.
 */
#include "editor/search_commands.h"

#include <cstring>

#include "doc/edit_file.h"
#include "editor/editor_state.h"
#include "editor/editor_view.h"
#include "editor/tool_field.h"
#include "platform/ascii_case.h"
#include "screen/colour_scheme.h"
#include "screen/screen_model.h"
#include "screen/text_writers.h"
#include "widgets/input_field.h"

namespace editor {

using doc::EditFile;

using widgets::InputField;
using widgets::kFieldEsc;
using widgets::textValue;

using screen::halfColumns;
using screen::kCursorHidden;
using screen::kSlotMenuTitle;
using screen::setCursorType;
using screen::showMessageBox;

namespace {

// The field holds 255 characters but shows 71 of them at a time.
constexpr int16_t kFieldWidth = 255;
constexpr int16_t kShownColumns = 71;

// text (upper case) occurs in line when line's Latin letters are taken in upper
// case. Lines are compared whole, however long. Only a position that holds the
// first character in either case is compared further.
bool holds(const char* line, const char* text, size_t length) {
    // An empty text matches any line, so the next line below the bar is found.
    if (length == 0) return true;
    const char first = text[0];
    const char firstLower = platform::asciiLower(first);
    for (const char* start = line; *start; ++start) {
        if (*start != first && *start != firstLower) continue;
        // start[i] ends the match at the line's end, and only the line's character is upper-cased,
        // since text already is. For example, "MODEM" matches "Modem 1" at its start.
        size_t i = 1;
        while (i < length && start[i] && platform::asciiUpper(start[i]) == text[i]) ++i;
        if (i == length) return true;
    }
    return false;
}

}  // namespace

InputField& searchField() {
    EditorSession& session = editorSession();
    return session.searchField.withOneField(
        {.x = 2, .y = 2, .width = kFieldWidth, .visible = kShownColumns},
        textValue(session.searchText));
}

int32_t findLine(const EditFile& file, int32_t from, const char* text) {
    const size_t length = std::strlen(text);
    // The scan begins after from, so the current line itself is never found again; -1 when no line
    // below holds the text.
    for (int32_t i = from + 1; i < file.count(); ++i)
        if (holds(file.lines()[i], text, length)) return i;
    return -1;
}

int16_t search(EditorView& view, int16_t key) {
    const int16_t result = editInToolWindow(screen::aroundHalves(-37, -2, 37, 2), " Search ",
                                            kSlotMenuTitle, searchField());
    if (result == kFieldEsc) return key;
    return continueSearch(view, key);
}

int16_t continueSearch(EditorView& view, int16_t key) {
    char* searchText = editorSession().searchText;
    // The field leaves blanks after the text; the first character always counts.
    size_t length = std::strlen(searchText);
    while (length > 1 && searchText[length - 1] == ' ') --length;
    // For example, "abc  " becomes "abc", and all blanks become a single " ", so a blank can still
    // be searched for.
    searchText[length] = '\0';
    setCursorType(kCursorHidden);
    platform::asciiUpperInPlace(searchText);

    const int32_t found = findLine(view, view.current(), searchText);
    if (found < 0)
        showMessageBox("   Search string not found   ", halfColumns - 15, halfColumns + 15);
    // When nothing is found, the current line stays current but is still brought to the top row.
    view.showAtTop(found >= 0 ? found : view.current());
    return key;
}

}  // namespace editor
