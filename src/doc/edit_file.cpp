#include "doc/edit_file.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "doc/backup_name.h"
#include "doc/doc_globals.h"
#include "doc/file_question.h"
#include "platform/crash_copies.h"
#include "platform/dos_text_mode.h"
#include "platform/safe_save.h"
#include "screen/colour_scheme.h"
#include "screen/key_reader.h"
#include "screen/screen_model.h"
#include "screen/text_writers.h"
#include "screen/windows.h"

namespace {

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
    lines.setObserver(this);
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
    const size_t length = strnlen(text, kRowWidth);
    std::memcpy(buffer, text, length);
    std::memset(buffer + length, ' ', kRowWidth - length);
    buffer[kRowWidth] = '\0';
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

// ---- loading and saving --------------------------------------------------------------

void EditFile::linesChanged(const LineChange&) {
    setCount(lines.count());
    modified = 1;
}

void EditFile::releaseLines() {
    // A crash from here on finds no lines to copy, not lines half freed.
    platform::removeCrashCopySource(crashCopySlot);
    crashCopySlot = -1;
    lines.clear();
    setCount(0);
    hiddenBytes = 0;
    readStamp = platform::FileStamp{};
}

int EditFile::loadLines() {
    releaseLines();
    const std::string text = windowText(" Reading    ", fileName, " in memory ... ");
    SavedWindow window = openTextWindow(text.c_str(), kSlotEditSelectedComment);
    putTextAtCursor(text.c_str());
    const LoadResult result = lines.load(fileName, firstCapacity());
    closeWindow(window);
    if (result.status == LoadResult::Status::kCannotOpen) showOpenError(result.error);
    // Out of memory: the caller shows its own message.
    if (!takeLoaded(result)) return 0;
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

int EditFile::readLines(platform::TextReader& reader) {
    releaseLines();
    return takeLoaded(lines.read(reader, firstCapacity()));
}

int32_t EditFile::firstCapacity() const {
    return std::strcmp(fileName, "T-MAIL.CTL") == 0 ? kMainFileCapacity : LineStore::kGrowthStep;
}

int EditFile::takeLoaded(const LoadResult& result) {
    if (!result) return 0;
    setCount(lines.count());
    hiddenBytes = result.hiddenBytes ? 1 : 0;
    readStamp = result.stamp;
    notLoaded = 0;
    // Read at the moment of a crash, these stay true whatever the editing does.
    crashCopySlot = platform::addCrashCopySource(lines.crashCopySource(&modified), fileName);
    return 1;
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
    const platform::SaveResult result = lines.save(fileName, backup);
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
    std::string written;
    const bool saved = lines.saveNew(std::string(fileName) + ".save", written).saved;
    if (copyName) *copyName = written;
    return saved ? 1 : 0;
}
