// The editor's program-wide state, kept in one place so that a test can start
// from a clean editor.
#pragma once

#include <cstdint>

// 1 when the last run opened its file without the section menu: the frame then
// shows no section name. Kept while another pane is resumed.
extern uint8_t sectionDisplayOff;
// 1 while the other pane follows the bar after every key.
extern uint8_t autoSync;

// The state before the editor first runs: no section display choice, no automatic
// synchronising, an empty clipboard, no search text, go-to line 0.
void resetEditorState();
