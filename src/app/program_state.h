// Everything the program keeps from one run of morvanteMain to the next inside one
// process, put back as it is before the program first starts. The scenario tests
// run the whole program many times in one process: a run must not see what the one
// before left.
#pragma once

#include "app/chooser.h"
#include "app/file_pick_list.h"
#include "app/main_menu.h"
#include "app/settings_file.h"
#include "app/shut_down.h"

namespace app {

class DosScreenState;

// What the application layer keeps from the program's start to its end, in one
// object. The layers below keep theirs the same way: the editor its session
// (editor_state.h), the documents their flags (doc_globals.h), the widgets the help
// context and the status line (widgets_state.h), the screen the key reader.
struct ProgramState {
    // MORVANTE.CFG's values of this layer, and whether they must be written.
    AppSettings settings;
    // The folder the program was started from (start_directory.h).
    std::string startDirectory;
    // The hub, open from start-up to the end, with its bar and Min Section field.
    MainMenu mainMenu;
    // The file pick list, with its bar kept from one pick to the next.
    FilePickList pickList;
    // The file and program chooser with the folder and bar it was left at.
    Chooser chooser;
    // The end sequence's flags.
    EndState end;
    // The user's own screen's keeper while the main routine runs (dos_screen_state.h).
    DosScreenState* dosScreen = nullptr;
};

// Global: one program runs in the process, from start-up to the end.
extern ProgramState programState;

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
