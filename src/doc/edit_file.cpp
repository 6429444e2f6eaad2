/*
 * Ties one file's lines, as a Document, to a MenuList that lists them, and wraps loading and
 * saving in the windows and yes/no questions that go with them. The constructor registers the
 * object as its own document observer, so each change to the lines resets the list's count.
 * Loading shows a progress window, reports open errors and hidden bytes, then offers any journal
 * left by an earlier run. Saving refuses hidden bytes, asks before writing over a name whose disk
 * state changed, and may retry a write in place without a copy once the user agrees. Every window
 * opened here is closed before the method returns.
 */
#include "doc/edit_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <new>
#include <string>
#include <vector>

#include "doc/changes_window.h"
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

// formatItem writes this many characters plus a NUL, so its buffer must hold at least 79 bytes.
constexpr int kRowWidth = 78;
constexpr size_t kMaxReason = 36;  // characters of an error's reason in a box

// ": reason " after a name in an error box, the reason cut so that the name keeps
// room on the narrowest screen.
std::string reasonText(int error) {
    std::string reason = platform::fileErrorText(error);
    // A 50-character reason keeps only its first 36 characters.
    if (reason.size() > kMaxReason) reason.resize(kMaxReason);
    return ": " + reason + " ";
}

// " Error Write File NAME: reason ", or for a link refused, whose.
std::string writeErrorText(const char* fileName, int error) {
    // Only a permission error checks where a link leads; any other link kind, and every other
    // error, gets the plain write-error text.
    if (error == EPERM) {
        switch (platform::whereLinkLeads(fileName)) {
            case platform::LinkLead::kOthersLink:
                return windowText(" Not written: ", fileName, " is a link of another user's ");
            case platform::LinkLead::kOthersFile:
                return windowText(" Not written: ", fileName, " links to another user's file ");
            default:
                break;
        }
    }
    return windowText(" Error Write File ", fileName, reasonText(error));
}

// What the question says of the name on disk: what is there now.
std::string nowOnDisk(const platform::OnDisk& now) {
    using Kind = platform::OnDisk::Kind;
    switch (now.kind) {
        case Kind::kOtherFile:
            return " is another file now, not the one read. Overwrite? (Y or N) ";
        case Kind::kLink: {
            // The link's own words, cut at the front to leave the question room.
            std::string target = now.linkText;
            // A 30-character target keeps its last 17 characters behind "...", 20 in all; a target
            // of exactly 20 stays whole.
            if (target.size() > 20) target = "..." + target.substr(target.size() - 17);
            if (target.empty()) return " is now a link. Write where it leads? (Y or N) ";
            return " is now a link to " + target + ". Write there? (Y or N) ";
        }
        case Kind::kFolder:
            return " is a folder now, not the file read. Overwrite? (Y or N) ";
        case Kind::kNotAFile:
            return " is no file now (a FIFO or a device). Overwrite? (Y or N) ";
        case Kind::kGone:
            return " is gone from disk since it was read. Write it? (Y or N) ";
        default:
            return " changed on disk since it was read. Overwrite? (Y or N) ";
    }
}

}  // namespace

// watch(this) makes linesChanged run on each change to the lines, so the list's count follows the
// document.
EditFile::EditFile() : MenuList(1, 1, screenColumns - 2, screenRows - 4) {
    watch(this);
}

EditFile::~EditFile() {
    // The destructor body runs before the base parts are destroyed, so the Document can still be
    // unwatched here.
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
    // A null item gives a row of spaces.
    const char* text = item ? static_cast<const char*>(item) : "";
    // strnlen stops at 78: a 100-character line copies 78 characters, a 10-character line copies
    // 10 and is padded with 68 spaces.
    const size_t length = strnlen(text, kRowWidth);
    std::memcpy(buffer, text, length);
    std::memset(buffer + length, ' ', kRowWidth - length);
    buffer[kRowWidth] = '\0';
}

int16_t EditFile::translateKey(int16_t key) {
    return MenuList::translateKey(key);
}

const void* EditFile::itemAt(int32_t index) {
    // No bounds check is made; the caller keeps index below count.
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
    // The base returns a note raised during the command; an empty note means there is nothing to
    // show.
    const FileNote note = Document::commandDone();
    if (!note.empty()) showNote(note);
}

void EditFile::showNote(const FileNote& note) const {
    showWideErrorBox(windowText(note.before, note.name.c_str(), note.after).c_str());
}

void EditFile::offerRecovery() {
    const JournalFound found = lookForJournal();
    // The note is shown even when no restore is offered.
    if (!found.note.empty()) showNote(found.note);
    // No: the journal stays for a later start.
    if (!found.offered || !askToRestore(found.when)) return;
    std::vector<FileNote> notes;
    // restoreOffered collects its notes, and they are shown only after the restore returns; a
    // negative line means there is no line to scroll to.
    const int32_t line = restoreOffered(notes);
    for (const FileNote& note : notes) showNote(note);
    if (line >= 0) showAtTop(line);
}

bool EditFile::askToRestore(int64_t when) const {
    char stamp[32] = "";
    // If localtime fails, the stamp stays blank and the question is still asked.
    const auto seconds = static_cast<std::time_t>(when);
    if (const std::tm* local = std::localtime(&seconds))
        std::strftime(stamp, sizeof stamp, "%d.%m.%y %H:%M", local);
    const std::string question = windowText(
        " ", fileName,
        (std::string(" has unsaved changes from ") + stamp + ". Restore them? (Y or N) ").c_str());
    SavedWindow window = openTextWindow(question.c_str(), kSlotEditSaveWindow);
    putTextAtCursor(question.c_str());
    Answer answer;
    // D shows the restored lines against the current ones and asks again. Extended keys never
    // answer, so only a typed letter decides.
    while ((answer = askYesNoOrShow(ExtendedKeys::kIgnored)) == Answer::kShow)
        showRecoveredChanges();
    closeWindow(window);
    return answer == Answer::kYes;
}

void EditFile::showRecoveredChanges() const {
    LineStore restored;
    // restoredLines reports whether the journal applies to these lines; the title then says either
    // what Y restores or that the journal does not fit.
    const std::string title = restoredLines(restored)
                                  ? windowText(" What Y brings back to ", fileName, " ")
                                  : windowText(" The journal of ", fileName, " does not fit it ");
    showChanges(title, lines().all(), restored.all());
}

int EditFile::loadLines() {
    // The list shows nothing while the lines are being read.
    setCount(0);
    const std::string text = windowText(" Reading    ", fileName, " in memory ... ");
    SavedWindow window = openTextWindow(text.c_str(), kSlotEditSelectedComment);
    putTextAtCursor(text.c_str());
    const LoadResult result = load();
    // The progress window is closed before any error box, so no two windows stack.
    closeWindow(window);
    if (result.status == LoadResult::Status::kCannotOpen) showOpenError(result.error);
    // Out of memory: the caller shows its own message.
    if (!result) return 0;
    setCount(lines().count());
    // Said now, before any editing: the save would be refused.
    if (hiddenBytes)
        showOpenBox(windowText(" ", fileName,
                               " holds NUL bytes or text after Ctrl-Z: it cannot be saved "));
    // The lines are already loaded, so running out of memory during recovery still counts as a
    // successful load.
    try {
        offerRecovery();
    } catch (const std::bad_alloc&) {
        showNote({" Out of memory: the journal of ", fileName, " is kept for a later start "});
    }
    return 1;
}

int EditFile::ensureLoaded() {
    // An entry already loaded is not read again.
    if (!notLoaded) return 1;
    if (loadLines()) return 1;
    showErrorBox(" Error Open File ");
    return 0;
}

int EditFile::readLines(platform::TextReader& reader) {
    const LoadResult result = read(reader);
    // The count is set even when the read failed, so the list matches whatever the store holds.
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
    // Cleared first, so a No from an earlier save does not carry over.
    overwriteDeclined = 0;
    if (notLoaded) return 1;
    if (modified) {
        const std::string question = windowText(" Save file ", fileName, " ? (Y or N) ");
        SavedWindow window = openTextWindow(question.c_str(), kSlotEditSaveWindow);
        putTextAtCursor(question.c_str());
        Answer answer;
        // Each D shows the disk file against the lines and then asks again.
        while ((answer = askYesNoOrShow(ExtendedKeys::kAnswerByScanCode)) == Answer::kShow)
            showChangesSinceRead();
        const bool yes = answer == Answer::kYes;
        // The question closes before saveLines, whose own boxes and questions then take the
        // screen.
        closeWindow(window);

        // On No the edits are dropped; a failed save returns before release, so the lines stay.
        if (yes && !saveLines()) return 0;
    }
    // Saved, or its changes dropped: nothing is left to restore.
    release();
    setCount(0);
    return 1;
}

EditFile::SaveNowOutcome EditFile::saveNow(bool* backupWritten) {
    overwriteDeclined = 0;
    if (backupWritten) *backupWritten = false;
    // Nothing is written and there is nothing to back up.
    if (notLoaded || !modified) return SaveNowOutcome::kUnchanged;
    if (!saveLines(backupWritten)) return SaveNowOutcome::kNotSaved;
    return SaveNowOutcome::kSaved;
}

bool EditFile::saveLines(bool* backupWritten) {
    // Checked before the disk is examined, so a refused file never reaches the overwrite question.
    if (hiddenBytes) {
        // Its lines cannot hold those bytes: writing them would drop the bytes unseen.
        showWideErrorBox(
            windowText(" Not saved: ", fileName, " holds NUL bytes or text after Ctrl-Z ").c_str());
        return false;
    }
    const platform::OnDisk now = whatIsOnDisk();
    // A file still as it was read is written without asking; a No sets the flag that the caller
    // reads.
    if (now.kind != platform::OnDisk::Kind::kAsRead && !overwriteChangedFile(now)) {
        overwriteDeclined = 1;
        return false;
    }
    platform::SaveResult result = save();
    // Written in place with no copy of the old text anywhere, a failure half-way
    // would leave neither text: the user says whether to risk it.
    if (!result && result.oldTextUnkept && writeWithoutCopy())
        result = save(platform::WithoutOldCopy::kWriteAnyway);
    // When the user declined the write in place, the save ends here; writeWithoutCopy has already
    // shown why.
    if (!result && result.oldTextUnkept) return false;
    if (!result) {
        // Nothing was replaced: keep everything so that no edit is lost.
        showWideErrorBox(writeErrorText(fileName, result.error).c_str());
        // Shows where the old text was put, when the failed save left one.
        if (!result.oldTextCopy.empty())
            showWideErrorBox(
                windowText(" The old text is in ", result.oldTextCopy.c_str(), " ").c_str());
        return false;
    }
    // A missing backup is reported, but the save still counts as done.
    if (result.backupFailed) {
        const char* what =
            result.inPlace ? " written in place: no backup made " : " saved: no backup made ";
        showWideErrorBox(windowText(" ", fileName, what).c_str());
    }
    if (backupWritten) *backupWritten = result.backupMade;
    return true;
}

void EditFile::showChangesSinceRead() const {
    // The file as it is on disk now: the one read, unless it changed since.
    LineStore onDisk;
    platform::TextReader reader;
    // If the file cannot be opened, the lines are compared against an empty store.
    if (reader.open(fileName)) readText(onDisk, reader);
    const std::string title =
        changedOnDisk() ? windowText(" ", fileName, " changed on disk: your lines against it ")
                        : windowText(" Changes to ", fileName, " since it was read ");
    showChanges(title, onDisk.all(), lines().all());
}

bool EditFile::writeWithoutCopy() const {
    // The copy would go to the state folder, or be the backup beside the file.
    showWideErrorBox((noBackups ? windowText(" The state folder takes no file, and backups of ",
                                             fileName, " are off ")
                                : windowText(" Neither the state folder nor the folder of ",
                                             fileName, " takes a new file "))
                         .c_str());
    const std::string question =
        windowText(" Write ", fileName, " in place with no copy of its old text? (Y or N) ");
    SavedWindow window = openTextWindow(question.c_str(), kSlotEditSaveWindow);
    putTextAtCursor(question.c_str());
    const int yes = askYesOrNo(ExtendedKeys::kIgnored);
    closeWindow(window);
    return yes != 0;
}

bool EditFile::overwriteChangedFile(const platform::OnDisk& now) const {
    // nowOnDisk chooses the words for what now stands under the name.
    const std::string question = windowText(" ", fileName, nowOnDisk(now));
    SavedWindow window = openTextWindow(question.c_str(), kSlotEditSaveWindow);
    putTextAtCursor(question.c_str());
    // Only the letters: an extended key pressed by chance must not overwrite.
    const int yes = askYesOrNo(ExtendedKeys::kIgnored);
    closeWindow(window);
    return yes != 0;
}

}  // namespace doc
