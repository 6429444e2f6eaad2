#include "app/shut_down.h"

#include <string>

#include "app/dos_screen_state.h"
#include "app/program_end.h"
#include "app/program_state.h"
#include "app/settings_file.h"
#include "doc/doc_globals.h"
#include "doc/file_question.h"
#include "doc/file_table.h"
#include "platform/safe_save.h"
#include "screen/colour_scheme.h"
#include "screen/text_writers.h"
#include "screen/user_screen.h"
#include "screen/windows.h"

namespace app {

using doc::anyFileSaved;
using doc::askYesOrNo;
using doc::EditFile;
using doc::ExtendedKeys;
using doc::fileCount;
using doc::fileTable;
using doc::openTextWindow;
using doc::releaseFileTable;
using doc::showWideErrorBox;
using doc::windowText;

using screen::closeWindow;
using screen::kSlotEditSaveWindow;
using screen::printOnUserScreen;
using screen::SavedWindow;

namespace {

// The program ends once. Reset by resetShutDown.
EndState& endState = programState.end;

bool askTryAgain(const EditFile& file) {
    const std::string text =
        windowText(" ", file.fileName, " was not written. Try again? (Y or N) ");
    SavedWindow window = openTextWindow(text.c_str(), kSlotEditSaveWindow);
    const bool yes = askYesOrNo(ExtendedKeys::kIgnored) != 0;
    closeWindow(window);
    return yes;
}

// The lines of a file that could not be written go beside it, and the user learns
// where, now and again after the screen has been given back.
void keepEmergencyCopy(EditFile& file) {
    endState.fileLeftUnwritten = true;
    std::string copy;
    std::string note;
    if (file.writeEmergencyCopy(&copy)) {
        note = std::string(file.fileName) + " was not written; its lines are in " + copy;
    } else {
        // Not lost while the journal holds them: the next start offers them back.
        note = std::string(file.fileName) +
               (file.journalHoldsChanges()
                    ? " was not written, nor a copy: the next start offers its changes"
                    : " was not written, and no copy could be made: its changes are lost");
    }
    showWideErrorBox(windowText(" ", note.c_str(), " ").c_str());
    if (dosScreenState) dosScreenState->closingNotes.push_back(" " + note);
}

}  // namespace

void shutDown() {
    if (endState.shuttingDown) return;
    endState.shuttingDown = true;
    for (int i = 0; i < fileCount; ++i) {
        EditFile& file = *fileTable[i];
        while (!file.saveAndRelease()) {
            // Not overwriting a file changed on disk is the user's answer already, and
            // a file refused for the bytes it holds would be refused again.
            if (file.overwriteDeclined || file.hiddenBytes || !askTryAgain(file)) {
                keepEmergencyCopy(file);
                break;
            }
        }
    }
    releaseFileTable();
    writeSettings();
    // What a failing disk kept a save from removing, tried once more.
    platform::removeLeftTemporaries();
}

void exitWithSave() {
    if (endState.shuttingDown) return;
    throw EndRequested{};
}

int exitStatus() {
    if (endState.fileLeftUnwritten) return kExitFileNotWritten;
    return anyFileSaved ? kExitFileWritten : kExitNothingWritten;
}

void writeEmergencyCopies() {
    for (int i = 0; i < fileCount; ++i) {
        EditFile* file = fileTable[i];
        if (!file || file->notLoaded || !file->modified) continue;
        std::string copy;
        if (file->writeEmergencyCopy(&copy)) {
            printOnUserScreen(" MORVANTE: " + std::string(file->fileName) +
                              " not saved; its lines are in " + copy + "\n");
        } else {
            printOnUserScreen(" MORVANTE: " + std::string(file->fileName) +
                              " not saved; no copy could be written\n");
        }
    }
}

void resetShutDown() {
    endState = EndState{};
}

}  // namespace app
