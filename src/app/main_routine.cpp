#include "app/main_routine.h"

#include "app/command_line.h"
#include "app/dos_screen_state.h"
#include "app/global_keys.h"
#include "app/main_menu.h"
#include "app/program_end.h"
#include "app/settings_file.h"
#include "app/shut_down.h"
#include "doc/file_table.h"
#include "editor/editor_view.h"
#include "platform/dos_files.h"
#include "platform/key_words.h"
#include "platform/terminal_signals.h"
#include "screen/colour_scheme.h"
#include "screen/key_reader.h"
#include "screen/screen_model.h"
#include "screen/user_screen.h"
#include "widgets/desktop.h"
#include "widgets/status_line.h"

namespace app {

using editor::makeEditorView;

using doc::createFileTable;
using doc::fileCount;
using doc::fileTable;
using doc::fillEntry;
using doc::gatherFiles;
using doc::releaseFileTable;

using widgets::drawTitleLine;
using widgets::fillDesktop;
using widgets::forceStatusRedraw;
using widgets::refreshStatus;
using widgets::statusIdleHook;

using screen::giveBackTerminal;
using screen::kCursorHidden;
using screen::mouseReset;
using screen::mouseSetColumnRange;
using screen::mouseSetRowRange;
using screen::printOnUserScreen;
using screen::pushInput;
using screen::screenColumns;
using screen::screenRows;
using screen::setCursorType;
using screen::setIdleHook;

namespace {

const char kNoMainFile[] = "\n File T-MAIL.CTL not found\n Program aborted\n\n";
const char kNoMemory[] = "\n Memory Allocation Error\n Program aborted\n\n";
const char kMainFileUnreadable[] = "\n Error Read File T-MAIL.CTL \n Program aborted\n\n";

const uint8_t kQueuedEnter[] = {keys::kCharEnter};

// The message stays on the user's screen: it is the last thing printed there.
int fatalStartError(DosScreenState& dos, const char* message) {
    giveBackTerminal();
    printOnUserScreen(message);
    dos.restoreAtExit = 0;
    return kExitFatal;
}

// The main menu's loop until Esc or " Exit ", or until Alt-X in whatever runs over it.
void runUntilTheEnd() {
    try {
        runMainMenu();
    } catch (const EndRequested&) {
        // The end runs after this, over the screen as the key left it.
    }
}

void drawDesktop() {
    fillDesktop();
    drawTitleLine();
    setIdleHook(statusIdleHook);
    forceStatusRedraw();
    refreshStatus();
}

// T-MAIL.CTL as entry 0, loaded, and the other files of the set-up after it.
int loadFileList(DosScreenState& dos) {
    if (!createFileTable(makeEditorView)) return fatalStartError(dos, kNoMemory);
    char name[] = "T-MAIL.CTL";
    if (fillEntry(*fileTable[0], name)) fileCount = 1;
    if (fileCount == 0 || !fileTable[0]->loadLines()) {
        releaseFileTable();
        return fatalStartError(dos, kMainFileUnreadable);
    }
    gatherFiles(goldEdPath);
    return 0;
}

}  // namespace

int morvanteMain(int count, const char* const* arguments) {
    DosScreenState dos;
    if (!platform::fileExists("t-mail.ctl")) return fatalStartError(dos, kNoMainFile);

    mouseReset();
    mouseSetRowRange(0, static_cast<int16_t>(screenRows - 1));
    mouseSetColumnRange(0, static_cast<int16_t>(screenColumns - 1));
    setCursorType(kCursorHidden);
    // The swapping settings of the DOS original (512 paragraphs resident, swap
    // directory ".", every kind) have nothing to do on Linux: the child runs beside us.
    platform::setTerminationHook(writeEmergencyCopies);
    readSettings();
    readCommandLine(count, arguments);

    dos.takeScreen();
    drawDesktop();
    if (const int status = loadFileList(dos)) return status;
    setUpMinSectionField();

    openMainMenu();
    bindGlobalKeys();
    pushInput(kQueuedEnter, sizeof kQueuedEnter);
    writeMainMenuValues();
    runUntilTheEnd();
    shutDown();
    const int status = exitStatus();
    dos.giveBack();
    return status;
}

}  // namespace app
