// F3 in the editor: the editing screen opens a second file, or, with two files
// shown, gives the keyboard to the other pane.
#pragma once

#include <cstdint>

class EditFile;

// Sets editorResult (3 with two panes, else 2) and ends the editing loop.
int16_t askForOtherPane(EditFile& view, int16_t key);
