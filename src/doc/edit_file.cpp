#include "doc/edit_file.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <span>
#include <string>
#include <string_view>

#include "doc/backup_name.h"
#include "doc/doc_globals.h"
#include "doc/line_text.h"
#include "platform/dos_text_mode.h"
#include "platform/safe_save.h"
#include "screen/colour_scheme.h"
#include "screen/key_reader.h"
#include "screen/screen_model.h"
#include "screen/text_writers.h"
#include "screen/windows.h"
#include "widgets/help_context.h"

namespace {

constexpr int32_t kCapacityStep = 500;
constexpr int32_t kMainFileCapacity = 3000;  // T-MAIL.CTL, the largest file, grows less
constexpr int kRowWidth = 78;

// The progress window and the save question: rows 10-12, just wide enough for the
// text, centred.
SavedWindow openTextWindow(const char* text, int slot) {
    const int16_t half = static_cast<int16_t>(std::strlen(text) / 2);
    return openWindow(halfColumns - half - 1, 10, halfColumns + half + 1, 12, slotForeground(slot),
                      slotBackground(slot), doubleFrame, 1);
}

// before + the file name + after, as a window shows it: a name too long for the
// screen keeps its end (the file's own name) behind "...", so the window always fits.
std::string windowText(std::string_view before, const char* name, std::string_view after) {
    const size_t room = static_cast<size_t>(screenColumns) - 4 - before.size() - after.size();
    const size_t length = std::strlen(name);
    std::string shown =
        length <= room ? std::string(name) : "..." + std::string(name + length - (room - 3));
    return std::string(before) + shown + std::string(after);
}

// The error box's look for a text of any length.
void showWideErrorBox(const char* text) {
    const int16_t half = static_cast<int16_t>(std::strlen(text) / 2);
    showMessageBox(text, halfColumns - half - 1, halfColumns + half + 1);
}

// 1 for Yes, 0 for No. Every other key is ignored; an extended key counts by its
// scan code, so Ctrl-Up (141) and Ctrl-Ins (146) answer too.
int askYesOrNo() {
    for (;;) {
        helpContext = kHelpLineEdit;  // its help page covers the save question
        KeyCode key = readKey();
        if (key == 0) key = readKey();
        switch (key) {
            case 'Y':
            case 'y':
            case 141:  // code page 866 capital en, on the Y key of a Russian layout
            case 173:  // small en
                return 1;
            case 'N':
            case 'n':
            case 146:  // capital te, on the N key
            case 226:  // small te
                return 0;
            default:
                break;
        }
    }
}

}  // namespace

EditFile::EditFile() : MenuList(1, 1, screenColumns - 2, screenRows - 4) {
    fileName[0] = '\0';
}

EditFile::~EditFile() {
    releaseLines();
}

// ---- the view: the editor's operations take these over ------------------------------

int32_t EditFile::run(int32_t start) {
    return MenuList::run(start);
}

void EditFile::drawItem(int16_t row, int32_t index) {
    MenuList::drawItem(row, index);
}

void EditFile::drawAll() {
    MenuList::drawAll();
}

void EditFile::paintRow(int16_t row, Attribute attr) {
    MenuList::paintRow(row, attr);
}

void EditFile::formatItem(const void* item, char* buffer) {
    const char* text = item ? static_cast<const char*>(item) : "";
    std::snprintf(buffer, kRowWidth + 1, "%-*.*s", kRowWidth, kRowWidth, text);
}

int16_t EditFile::translateKey(int16_t key) {
    return MenuList::translateKey(key);
}

const void* EditFile::itemAt(int32_t index) {
    return lines[index];
}

int32_t EditFile::resume() {
    return MenuList::run(0);
}

// ---- the line store ------------------------------------------------------------------

void EditFile::releaseLines() {
    if (lines) {
        for (int32_t i = 0; i < count; ++i) freeLineText(lines[i]);
        std::free(lines);
    }
    lines = nullptr;
    count = 0;
    capacity = 0;
}

int EditFile::loadLines() {
    releaseLines();
    capacity = std::strcmp(fileName, "T-MAIL.CTL") == 0 ? kMainFileCapacity : kCapacityStep;
    lines = static_cast<char**>(std::malloc(sizeof(char*) * capacity));
    if (!lines) {
        capacity = 0;
        return 0;
    }

    const std::string text = windowText(" Reading    ", fileName, " in memory ... ");
    SavedWindow window = openTextWindow(text.c_str(), kSlotEditSelectedComment);
    putTextAtCursor(text.c_str());

    platform::TextReader reader;
    if (!reader.openReadWrite(fileName)) {
        // Over " Reading  ", so that the words stand in front of the file name.
        putTextAtCursor("Error Open");
        waitForAnyKey();
        closeWindow(window);
        releaseLines();
        return 0;
    }

    // Whole physical lines, however long: cutting one would change the file when it
    // is saved. A text that ends in a line end, or an empty one, reads one more,
    // empty, line; saving writes none after the last, so the bytes come back alike.
    bool outOfMemory = false;
    while (!reader.eof() && !outOfMemory) {
        std::string_view physical;
        reader.readPhysicalLine(physical);
        char* line = newLineTextFromFile(physical);
        if (!line) {
            outOfMemory = true;
            break;
        }
        lines[count++] = line;
        if (count == capacity) {
            auto* grown = static_cast<char**>(
                std::realloc(lines, sizeof(char*) * (capacity + kCapacityStep)));
            outOfMemory = grown == nullptr;
            if (grown) {
                lines = grown;
                capacity += kCapacityStep;
            }
        }
    }
    closeWindow(window);
    if (outOfMemory) {
        // Memory ran out: the caller shows its own message.
        releaseLines();
        return 0;
    }
    notLoaded = 0;
    return 1;
}

int EditFile::saveAndRelease() {
    if (notLoaded) return 1;
    if (modified) {
        const std::string question = windowText(" Save file ", fileName, " ? (Y or N) ");
        SavedWindow window = openTextWindow(question.c_str(), kSlotEditSaveWindow);
        putTextAtCursor(question.c_str());
        const int yes = askYesOrNo();
        closeWindow(window);

        if (yes) {
            const std::string backup = noBackups ? std::string() : backupName(fileName);
            const std::span<const char* const> text(lines, static_cast<size_t>(count));
            if (!platform::saveTextFile(fileName, text, backup)) {
                // Nothing was replaced: keep everything so that no edit is lost.
                showWideErrorBox(windowText(" Error Write File ", fileName, " ").c_str());
                return 0;
            }
            modified = 0;
            anyFileSaved = 1;
        }
    }
    releaseLines();
    notLoaded = 1;
    return 1;
}

int EditFile::writeEmergencyCopy() {
    if (notLoaded || !modified) return 1;
    const std::span<const char* const> text(lines, static_cast<size_t>(count));
    return platform::saveTextFile(std::string(fileName) + ".save", text) ? 1 : 0;
}
