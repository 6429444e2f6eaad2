#include "doc/edit_file.h"

#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>

#include "doc/doc_globals.h"
#include "doc/file_question.h"
#include "platform/dos_drives.h"
#include "platform/dos_text_mode.h"
#include "screen/colour_scheme.h"
#include "screen/key_reader.h"
#include "screen/screen_model.h"
#include "screen/text_writers.h"
#include "screen/windows.h"

namespace doc {

using screen::Attribute;
using screen::closeWindow;
using screen::kSlotEditSaveWindow;
using screen::kSlotEditSelectedComment;
using screen::putTextAtCursor;
using screen::SavedWindow;
using screen::screenColumns;
using screen::screenRows;
using screen::showErrorBox;
using screen::waitForAnyKey;

namespace {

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
    watch(this);
}

EditFile::~EditFile() {
    unwatch(this);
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
    return lines()[index];
}

int32_t EditFile::resume() {
    return MenuList::run(0);
}

// ---- loading and saving --------------------------------------------------------------

void EditFile::linesChanged(const LineChange&) {
    setCount(lines().count());
}

void EditFile::commandDone() {
    const FileNote note = Document::commandDone();
    if (!note.empty()) showNote(note);
}

void EditFile::showNote(const FileNote& note) const {
    showWideErrorBox(windowText(note.before, note.name.c_str(), note.after).c_str());
}

void EditFile::offerRecovery() {
    const JournalFound found = lookForJournal();
    if (!found.note.empty()) showNote(found.note);
    // No: the journal stays for a later start.
    if (!found.offered || !askToRestore(found.when)) return;
    FileNote note;
    const int32_t line = restoreOffered(note);
    if (line < 0) {
        if (!note.empty()) showNote(note);
        return;
    }
    showAtTop(line);
}

bool EditFile::askToRestore(int64_t when) const {
    char stamp[32] = "";
    const auto seconds = static_cast<std::time_t>(when);
    if (const std::tm* local = std::localtime(&seconds))
        std::strftime(stamp, sizeof stamp, "%d.%m.%y %H:%M", local);
    const std::string question = windowText(
        " ", fileName,
        (std::string(" has unsaved changes from ") + stamp + ". Restore them? (Y or N) ").c_str());
    SavedWindow window = openTextWindow(question.c_str(), kSlotEditSaveWindow);
    putTextAtCursor(question.c_str());
    const int yes = askYesOrNo(ExtendedKeys::kIgnored);
    closeWindow(window);
    return yes != 0;
}

int EditFile::loadLines() {
    setCount(0);
    const std::string text = windowText(" Reading    ", fileName, " in memory ... ");
    SavedWindow window = openTextWindow(text.c_str(), kSlotEditSelectedComment);
    putTextAtCursor(text.c_str());
    const LoadResult result = load();
    closeWindow(window);
    if (result.status == LoadResult::Status::kCannotOpen) showOpenError(result.error);
    // Out of memory: the caller shows its own message.
    if (!result) return 0;
    setCount(lines().count());
    // Said now, before any editing: the save would be refused.
    if (hiddenBytes)
        showOpenBox(windowText(" ", fileName,
                               " holds NUL bytes or text after Ctrl-Z: it cannot be saved "));
    offerRecovery();
    return 1;
}

int EditFile::ensureLoaded() {
    if (!notLoaded) return 1;
    if (loadLines()) return 1;
    showErrorBox(" Error Open File ");
    return 0;
}

int EditFile::readLines(platform::TextReader& reader) {
    const LoadResult result = read(reader);
    setCount(lines().count());
    return result ? 1 : 0;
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
    // Saved, or its changes dropped: nothing is left to restore.
    release();
    setCount(0);
    return 1;
}

bool EditFile::saveLines() {
    if (hiddenBytes) {
        // Its lines cannot hold those bytes: writing them would drop the bytes unseen.
        showWideErrorBox(
            windowText(" Not saved: ", fileName, " holds NUL bytes or text after Ctrl-Z ").c_str());
        return false;
    }
    if (changedOnDisk() && !overwriteChangedFile()) {
        overwriteDeclined = 1;
        return false;
    }
    const platform::SaveResult result = save();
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

}  // namespace doc
