// Everything the program keeps from one run to the next inside one process, put
// back as it is before the program first starts. The scenario tests and the
// whole-program fuzz target run the program many times in-process: a run must not
// see what the one before left.
#pragma once

#include "app/chooser.h"
#include "app/file_pick_list.h"
#include "app/main_menu.h"
#include "app/program_end.h"
#include "app/settings_file.h"
#include "app/shut_down.h"
#include "doc/doc_globals.h"
#include "doc/file_table.h"
#include "editor/editor_state.h"
#include "editor/pane_state.h"
#include "platform/safe_save.h"
#include "screen/colour_scheme.h"
#include "screen/key_reader.h"
#include "screen/windows.h"
#include "widgets/status_line.h"

// The windows a run ended by Alt-X leaves open, in the reverse order of opening.
inline void closeProgramWindows() {
    resetFilePickList();
    for (int pane = 1; pane >= 0; --pane) {
        closeWindow(paneWindow[pane]);
        paneWindow[pane] = nullptr;
    }
}

// Pre: the backend the next run uses is set (the mouse is taken from it).
inline void resetProgramState() {
    resetKeyReader();
    resetColourScheme();
    resetSettings();
    resetStatusLine();
    closeProgramWindows();
    releaseFileTable();
    resetPaneState();
    resetEditorState();
    resetMainMenu();
    resetShutDown();
    platform::forgetDamagedFiles();
    resetChooser();
    resetFilePickList();
    noBackups = 0;
    anyFileSaved = 0;
    mouseReset();
}
