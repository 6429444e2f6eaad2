/*
 * Holds the one ProgramState and puts each subsystem back as it is before the first start, so
 * another run of the main routine in the same process begins clean. resetProgramState calls
 * closeProgramWindows before releaseFileTable and resetEditorState.
 */
#include "app/program_state.h"

#include "app/chooser.h"
#include "app/file_pick_list.h"
#include "app/findings_list.h"
#include "app/main_menu.h"
#include "app/settings_file.h"
#include "app/shut_down.h"
#include "doc/doc_globals.h"
#include "doc/file_table.h"
#include "editor/editor_state.h"
#include "platform/safe_save.h"
#include "screen/colour_scheme.h"
#include "screen/key_reader.h"
#include "screen/windows.h"
#include "widgets/status_line.h"

namespace app {

using editor::editorSession;
using editor::Panes;
using editor::resetEditorState;

using doc::releaseFileTable;
using doc::resetDocumentFlags;

using widgets::resetStatusLine;

using screen::closeWindow;
using screen::mouseReset;
using screen::resetColourScheme;
using screen::resetKeyReader;

ProgramState programState;

void closeProgramWindows() {
    resetFilePickList();
    resetFindings();
    Panes& panes = editorSession().panes;
    // Pane 1 is closed before pane 0, the reverse of opening. Each slot is then set to null, so
    // the next run starts with no pane window.
    for (int pane = 1; pane >= 0; --pane) {
        closeWindow(panes.window[pane]);
        panes.window[pane] = nullptr;
    }
}

void resetProgramState() {
    resetKeyReader();
    resetColourScheme();
    resetSettings();
    resetStatusLine();
    closeProgramWindows();
    releaseFileTable();
    resetDocumentFlags();
    resetEditorState();
    resetMainMenu();
    resetShutDown();
    platform::forgetDamagedFiles();
    resetChooser();
    mouseReset();
}

}  // namespace app
