// The editor's program-wide state, kept in one session object so that a test can
// start from a clean editor.
#pragma once

#include <cstdint>

#include "widgets/input_field.h"

// 1 when the last run opened its file without the section menu: the frame then
// shows no section name. Kept while another pane is resumed.
extern uint8_t sectionDisplayOff;
// 1 while the other pane follows the bar after every key.
extern uint8_t autoSync;

// What the editor keeps from one command to the next, from the program's start to
// its end.
struct EditorSession {
    // How many include files are being edited over the panes, one inside the other.
    int includeDepth = 0;
    // The search field's value; kept between searches, in upper case after a search.
    char searchText[256] = "";
    // The go-to field's value: the last number entered.
    int16_t gotoLineNumber = 0;
    // The tools' fields over the values above, built on first use.
    InputField searchField;
    InputField gotoLineField;
};

// The one session: one keyboard, one screen, one editor.
EditorSession& editorSession();

// The state before the editor first runs: no section display choice, no automatic
// synchronising, an empty clipboard, no search text, go-to line 0, the tools'
// fields to be built again.
void resetEditorState();
