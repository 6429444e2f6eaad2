// The editor's state, kept in one session object so that a test can start from a
// clean editor.
#pragma once

#include <cstdint>

#include "editor/block_commands.h"
#include "editor/editor_settings.h"
#include "editor/line_edit.h"
#include "editor/pane_state.h"
#include "widgets/input_field.h"

namespace editor {

// What the editor keeps from one command to the next, from the program's start to
// its end.
struct EditorSession {
    // The stored settings (minSection, syncCommented); the settings file puts them
    // back, not resetEditorState.
    EditorSettings settings;
    // The panes of the editing screen and their files.
    Panes panes;
    // The lines Alt-F4 copied, for Shift-F4 in any file.
    Clipboard clipboard;
    // 1 when the last run opened its file without the section menu: the frame then
    // shows no section name. Kept while another pane is resumed.
    uint8_t sectionDisplayOff = 0;
    // 1 while the other pane follows the bar after every key.
    uint8_t autoSync = 0;
    // How many include files are being edited over the panes, one inside the other.
    int includeDepth = 0;
    // The search field's value; kept between searches, in upper case after a search.
    char searchText[256] = "";
    // The go-to field's value: the last number entered.
    int16_t gotoLineNumber = 0;
    // The text the line-edit field works on.
    char lineEditText[kLineEditWidth + 1] = "";
    // The tools' fields over the values above, built on first use.
    widgets::InputField searchField;
    widgets::InputField gotoLineField;
    widgets::InputField lineEditField;
};

// The one session: one keyboard, one screen, one editor.
EditorSession& editorSession();

// The state before the editor first runs: no pane, nothing split, no section
// display choice, no automatic synchronising, an empty clipboard, no search text,
// go-to line 0, the tools' fields to be built again. The panes' windows must be
// closed already.
void resetEditorState();

}  // namespace editor
