#include "app/shut_down.h"

#include <cstring>
#include <string>

#include "app/dos_screen_state.h"
#include "app/program_end.h"
#include "app/settings_file.h"
#include "doc/doc_globals.h"
#include "doc/file_table.h"
#include "platform/backend.h"
#include "platform/key_words.h"
#include "screen/colour_scheme.h"
#include "screen/key_reader.h"
#include "screen/screen_model.h"
#include "screen/text_writers.h"
#include "screen/windows.h"
#include "widgets/help_context.h"

uint8_t shuttingDown = 0;
uint8_t fileLeftUnwritten = 0;

namespace {

// The name as a one-row window can show it: a long path keeps its end.
std::string fitted(const char* name, size_t textAround) {
    const size_t room = static_cast<size_t>(screenColumns) - 4 - textAround;
    const size_t length = std::strlen(name);
    if (length <= room) return name;
    return "..." + std::string(name + length - (room - 3));
}

// The letters on the Y and N keys of a Russian layout, in code page 866: the
// answer is the key, whichever layout is on.
constexpr uint8_t kCapitalEn = 141, kSmallEn = 173;  // on the Y key
constexpr uint8_t kCapitalTe = 146, kSmallTe = 226;  // on the N key

// 1 for Yes, 0 for No; every other key is ignored, as the save question does.
int readYesOrNo() {
    for (;;) {
        helpContext = kHelpLineEdit;  // its help page covers the questions at the end
        const KeyCode key = readKey();
        if (key == keys::kCharExtended) {
            readKey();  // an extended key answers nothing
            continue;
        }
        if (key == 'Y' || key == 'y' || key == kCapitalEn || key == kSmallEn) return 1;
        if (key == 'N' || key == 'n' || key == kCapitalTe || key == kSmallTe) return 0;
    }
}

SavedWindow openQuestionWindow(const std::string& text) {
    const auto half = static_cast<int16_t>(text.size() / 2);
    SavedWindow window = openWindow(halfColumns - half - 1, 10, halfColumns + half + 1, 12,
                                    slotForeground(kSlotEditSaveWindow),
                                    slotBackground(kSlotEditSaveWindow), doubleFrame, 1);
    putTextAtCursor(text.c_str());
    return window;
}

int askTryAgain(const EditFile& file) {
    const std::string text =
        " " + fitted(file.fileName, std::strlen("  was not written. Try again? (Y or N) ")) +
        " was not written. Try again? (Y or N) ";
    SavedWindow window = openQuestionWindow(text);
    const int yes = readYesOrNo();
    closeWindow(window);
    return yes;
}

// The lines of a file that could not be written go beside it, and the user learns
// where, now and again after the screen has been given back.
void keepEmergencyCopy(EditFile& file) {
    fileLeftUnwritten = 1;
    std::string copy;
    std::string note;
    if (file.writeEmergencyCopy(&copy)) {
        note = std::string(file.fileName) + " was not written; its lines are in " + copy;
    } else {
        note = std::string(file.fileName) + " was not written, and no copy could be made";
    }
    const std::string shown = " " + fitted(note.c_str(), 2) + " ";
    const auto half = static_cast<int16_t>(shown.size() / 2);
    showMessageBox(shown.c_str(), halfColumns - half - 1, halfColumns + half + 1);
    if (dosScreenState) dosScreenState->closingNotes.push_back(" " + note);
}

}  // namespace

void shutDown() {
    if (shuttingDown) return;
    shuttingDown = 1;
    for (int i = 0; i < fileCount; ++i) {
        EditFile& file = *FileTable[i];
        while (!file.saveAndRelease()) {
            if (!askTryAgain(file)) {
                keepEmergencyCopy(file);
                break;
            }
        }
    }
    releaseFileTable();
    writeSettings();
}

void exitWithSave() {
    if (shuttingDown) return;
    shutDown();
    endProgram(exitStatus());
}

int exitStatus() {
    if (fileLeftUnwritten) return kExitFileNotWritten;
    return anyFileSaved ? kExitFileWritten : kExitNothingWritten;
}

void writeEmergencyCopies() {
    platform::Backend& b = platform::backend();
    for (int i = 0; i < fileCount; ++i) {
        EditFile* file = FileTable[i];
        if (!file || file->notLoaded || !file->modified) continue;
        std::string copy;
        if (file->writeEmergencyCopy(&copy)) {
            b.printOnUserScreen(" MORVANTE: " + std::string(file->fileName) +
                                " not saved; its lines are in " + copy + "\n");
        } else {
            b.printOnUserScreen(" MORVANTE: " + std::string(file->fileName) +
                                " not saved; no copy could be written\n");
        }
    }
}

void resetShutDown() {
    shuttingDown = 0;
    fileLeftUnwritten = 0;
}
