// Everything the program keeps from one run of morvanteMain to the next inside one
// process, put back as it is before the program first starts. The scenario tests
// run the whole program many times in one process: a run must not see what the one
// before left.
#pragma once

namespace app {

// Closes the windows a run ended by Alt-X leaves open (the pick list, the panes),
// then resets each subsystem: the key reader and the mouse, the colours and the
// settings, the status and key-help lines, the file table and the document flags,
// the editor and its panes, the main menu, the chooser, the end sequence and the
// files a save left damaged.
// Pre: the backend the next run uses is set (the mouse is taken from it).
void resetProgramState();

// The pick list's window and the panes' windows, closed in the reverse order of
// opening; nothing else changes.
void closeProgramWindows();

}  // namespace app
