#include "doc/edit_file.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <span>
#include <string>
#include <string_view>

#include "doc/backup_name.h"
#include "doc/doc_globals.h"
#include "doc/file_question.h"
#include "doc/line_text.h"
#include "platform/crash_copies.h"
#include "platform/dos_text_mode.h"
#include "platform/safe_save.h"
#include "screen/colour_scheme.h"
#include "screen/key_reader.h"
#include "screen/screen_model.h"
#include "screen/text_writers.h"
#include "screen/windows.h"

namespace {

constexpr int32_t kCapacityStep = 500;
constexpr int32_t kMainFileCapacity = 3000;  // T-MAIL.CTL, the largest file, grows less
constexpr int kRowWidth = 78;
constexpr size_t kMaxReason = 36;  // characters of an error's reason in a box

// ": reason " after a name in an error box, the reason cut so that the name keeps
// room on the narrowest screen.
std::string reasonText(int error) {
    std::string reason = platform::fileErrorText(error);
    if (reason.size() > kMaxReason) reason.resize(kMaxReason);
    return ": " + reason + " ";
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
    // A crash from here on finds no lines to copy, not lines half freed.
    platform::removeCrashCopySource(crashCopySlot);
    crashCopySlot = -1;
    if (lines) {
        for (int32_t i = 0; i < count; ++i) freeLineText(lines[i]);
        std::free(lines);
    }
    lines = nullptr;
    count = 0;
    capacity = 0;
    hiddenBytes = 0;
    readStamp = platform::FileStamp{};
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
    bool opened = false;
    bool outOfMemory = false;
    try {
        opened = reader.openReadWrite(fileName);
    } catch (const std::bad_alloc&) {
        outOfMemory = true;
    }
    if (!opened && !outOfMemory) {
        closeWindow(window);
        showOpenError(reader.error());
        releaseLines();
        return 0;
    }
    // The file is read in pieces as the lines are taken: memory can run out there too.
    try {
        if (!outOfMemory) outOfMemory = !takeLines(reader);
    } catch (const std::bad_alloc&) {
        outOfMemory = true;
    }
    closeWindow(window);
    if (outOfMemory) {
        // Memory ran out: the caller shows its own message.
        releaseLines();
        return 0;
    }
    hiddenBytes = reader.hasHiddenBytes() ? 1 : 0;
    readStamp = reader.stamp();
    notLoaded = 0;
    // Read at the moment of a crash, these stay true whatever the editing does.
    crashCopySlot = platform::addCrashCopySource({&lines, &count, &capacity, &modified}, fileName);
    // Said now, before any editing: the save would be refused.
    if (hiddenBytes)
        showOpenBox(windowText(" ", fileName,
                               " holds NUL bytes or text after Ctrl-Z: it cannot be saved "));
    return 1;
}

int EditFile::ensureLoaded() {
    if (!notLoaded) return 1;
    if (loadLines()) return 1;
    showErrorBox(" Error Open File ");
    return 0;
}

void EditFile::showOpenError(int error) const {
    showOpenBox(windowText(" Error Open ", fileName, reasonText(error)));
}

void EditFile::showOpenBox(const std::string& message) const {
    SavedWindow window = openTextWindow(message.c_str(), kSlotEditSelectedComment);
    putTextAtCursor(message.c_str());
    waitForAnyKey();
    closeWindow(window);
}

bool EditFile::takeLines(platform::TextReader& reader) {
    // Whole physical lines, however long: cutting one would change the file when it
    // is saved. A text that ends in a line end, or an empty one, reads one more,
    // empty, line; saving writes none after the last, so the bytes come back alike.
    while (!reader.eof()) {
        std::string_view physical;
        reader.readPhysicalLine(physical);
        char* line = newLineTextFromFile(physical);
        if (!line) return false;
        lines[count++] = line;
        if (count == capacity) {
            auto* grown = static_cast<char**>(
                std::realloc(lines, sizeof(char*) * (capacity + kCapacityStep)));
            if (!grown) return false;
            lines = grown;
            capacity += kCapacityStep;
        }
    }
    return true;
}

int EditFile::saveAndRelease() {
    overwriteDeclined = 0;
    if (notLoaded) return 1;
    if (modified) {
        const std::string question = windowText(" Save file ", fileName, " ? (Y or N) ");
        SavedWindow window = openTextWindow(question.c_str(), kSlotEditSaveWindow);
        putTextAtCursor(question.c_str());
        const int yes = askYesOrNo(ExtendedKeys::kAnswerByScanCode);
        closeWindow(window);

        if (yes && !saveLines()) return 0;
    }
    releaseLines();
    notLoaded = 1;
    return 1;
}

bool EditFile::saveLines() {
    if (hiddenBytes) {
        // Its lines cannot hold those bytes: writing them would drop the bytes unseen.
        showWideErrorBox(
            windowText(" Not saved: ", fileName, " holds NUL bytes or text after Ctrl-Z ").c_str());
        return false;
    }
    if (platform::changedOnDisk(fileName, readStamp) && !overwriteChangedFile()) {
        overwriteDeclined = 1;
        return false;
    }
    const std::string backup = noBackups ? std::string() : backupName(fileName);
    const std::span<const char* const> text(lines, static_cast<size_t>(count));
    const platform::SaveResult result = platform::saveTextFile(fileName, text, backup);
    if (!result) {
        // Nothing was replaced: keep everything so that no edit is lost.
        showWideErrorBox(
            windowText(" Error Write File ", fileName, reasonText(result.error)).c_str());
        if (!result.oldTextCopy.empty())
            showWideErrorBox(
                windowText(" The old text is in ", result.oldTextCopy.c_str(), " ").c_str());
        return false;
    }
    if (result.backupFailed) {
        const char* what =
            result.inPlace ? " written in place: no backup made " : " saved: no backup made ";
        showWideErrorBox(windowText(" ", fileName, what).c_str());
    }
    modified = 0;
    anyFileSaved = 1;
    return true;
}

bool EditFile::overwriteChangedFile() const {
    const std::string question =
        windowText(" ", fileName, " changed on disk since it was read. Overwrite? (Y or N) ");
    SavedWindow window = openTextWindow(question.c_str(), kSlotEditSaveWindow);
    putTextAtCursor(question.c_str());
    // Only the letters: an extended key pressed by chance must not overwrite.
    const int yes = askYesOrNo(ExtendedKeys::kIgnored);
    closeWindow(window);
    return yes != 0;
}

int EditFile::writeEmergencyCopy(std::string* copyName) {
    if (copyName) copyName->clear();
    if (notLoaded || !modified) return 1;
    const std::span<const char* const> text(lines, static_cast<size_t>(count));
    std::string written;
    const bool saved =
        platform::saveNewTextFile(std::string(fileName) + ".save", text, written).saved;
    if (copyName) *copyName = written;
    return saved ? 1 : 0;
}
