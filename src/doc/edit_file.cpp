#include "doc/edit_file.h"

#include <cstdio>
#include <cstring>
#include <ctime>
#include <new>
#include <string>

#include "doc/backup_name.h"
#include "doc/doc_globals.h"
#include "doc/file_question.h"
#include "doc/journal_format.h"
#include "platform/crash_copies.h"
#include "platform/dos_drives.h"
#include "platform/dos_text_mode.h"
#include "platform/safe_save.h"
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

void EditFile::linesChanged(const LineChange& change) {
    setCount(lines.count());
    modified = 1;
    history.record(lines, change);
    journalChange(change);
}

int32_t EditFile::undo() {
    const int32_t line = history.undo(lines);
    if (line >= 0 && history.atMarkedText()) modified = 0;
    return line;
}

int32_t EditFile::redo() {
    const int32_t line = history.redo(lines);
    if (line >= 0 && history.atMarkedText()) modified = 0;
    return line;
}

void EditFile::commandDone() {
    history.closeStep();
    // Undone back to the text on disk: nothing is left to restore.
    if (!modified && journal.isOpen()) dropJournal();
    if (journal.failed()) {
        dropJournal();
        stopJournal(windowText(" The journal of ", fileName, " cannot be written: none is kept "));
    }
    if (!journalNote.empty()) {
        const std::string note = std::move(journalNote);
        journalNote.clear();
        showNote(note);
    }
}

// ---- the journal -----------------------------------------------------------------------

void EditFile::showNote(const std::string& note) const {
    showWideErrorBox(note.c_str());
}

void EditFile::stopJournal(const std::string& why) {
    journalStopped = true;
    if (noJournalSaid) return;
    noJournalSaid = 1;
    journalNote = why;
}

void EditFile::journalChange(const LineChange& change) {
    if (journalPaused || journalStopped || notLoaded) return;
    try {
        if (!journal.isOpen() && !startJournal(change)) return;
        std::string record;
        appendJournalRecord(record, lines, change);
        journal.append(std::move(record));
    } catch (const std::bad_alloc&) {
        dropJournal();
        stopJournal(" Out of memory: no journal of changes is kept ");
    }
}

bool EditFile::startJournal(const LineChange& change) {
    if (journalPath_.empty()) {
        stopJournal(" The state folder cannot be written: no journal of changes is kept ");
        return false;
    }
    if (!journal.create(journalPath_)) {
        if (errno == EEXIST) {
            moveOldJournalAside();
            if (journalStopped) return false;
        }
        if (!journal.isOpen() && !journal.create(journalPath_)) {
            stopJournal(" The state folder cannot be written: no journal of changes is kept ");
            return false;
        }
    }
    platform::setCrashCopyJournal(crashCopySlot, journal.path());
    JournalHeader header{platform::hostPath(fileName), readStamp,
                         static_cast<int64_t>(std::time(nullptr))};
    journal.append(journalHeaderText(header, linesBefore(lines, change)));
    return true;
}

void EditFile::dropJournal() {
    // Forgotten by the crash handler first: a crash from here on leaves it alone.
    platform::setCrashCopyJournal(crashCopySlot, "");
    journal.remove();
}

void EditFile::moveOldJournalAside() {
    std::string bytes;
    bool locked = false;
    int64_t when = 0;
    if (!platform::readJournal(journalPath_, bytes, locked, when)) return;
    if (locked) {
        // Another run is at work on this file and keeps its journal there.
        journalStopped = true;
        journalNote =
            windowText(" ", fileName, " is open in another MORVANTE: no journal is kept here ");
        return;
    }
    const ParsedJournal parsed = parseJournal(bytes);
    if (parsed.status == ParsedJournal::Status::kUnreadable) {
        platform::setJournalAside(journalPath_);
        journalNote = windowText(" An old journal of ", fileName,
                                 " could not be read: it is set aside (.bad) ");
        return;
    }
    if (!parsed.records.empty()) {
        const std::string written = writeRecoveredCopy(parsed);
        if (written.empty()) {
            journalStopped = true;
            journalNote = windowText(" Earlier unsaved changes of ", fileName,
                                     " could not be written out: no journal is kept ");
            return;
        }
        // The copy's name holds the file's, and is the one name the box must show
        // whole: a long one is cut to the screen, not the box past it.
        journalNote = windowText(" Earlier unsaved changes are in ", written.c_str(), " ");
    }
    platform::removeJournal(journalPath_);
}

std::string EditFile::writeRecoveredCopy(const ParsedJournal& parsed) const {
    LineStore text;
    if (!parsed.text.empty() && !text.insert(0, parsed.text)) return "";
    for (const JournalRecord& record : parsed.records)
        if (!replayJournalRecord(text, record)) return "";
    std::string written;
    if (!text.saveNew(std::string(fileName) + ".recovered", written)) return "";
    return written;
}

void EditFile::offerRecovery() {
    if (journalPath_.empty()) return;
    std::string bytes;
    bool locked = false;
    int64_t when = 0;
    if (!platform::readJournal(journalPath_, bytes, locked, when) || locked) return;
    const ParsedJournal parsed = parseJournal(bytes);
    if (parsed.status == ParsedJournal::Status::kUnreadable) {
        platform::setJournalAside(journalPath_);
        showNote(windowText(" The journal of ", fileName,
                            " could not be read: it is set aside (.bad) "));
        return;
    }
    if (parsed.records.empty()) {
        // Begun, but no change reached the disk: nothing to restore.
        platform::removeJournal(journalPath_);
        return;
    }
    const platform::FileStamp& was = parsed.header.stamp;
    if (was.size != readStamp.size || was.hash != readStamp.hash) {
        // The file changed since: its changes cannot go over it, they go beside it.
        const std::string written = writeRecoveredCopy(parsed);
        if (written.empty()) {
            showNote(windowText(" ", fileName,
                                " changed on disk; its unsaved changes could not be written out "));
            return;
        }
        platform::removeJournal(journalPath_);
        showNote(windowText(" Changed on disk: its unsaved changes are in ", written.c_str(), " "));
        return;
    }

    // No: the journal stays for a later start.
    if (askToRestore(when)) restoreChanges(parsed);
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

void EditFile::restoreChanges(const ParsedJournal& parsed) {
    journalPaused = true;
    int32_t line = 0;
    bool replayed = true;
    for (const JournalRecord& record : parsed.records) {
        if (!replayJournalRecord(lines, record)) {
            replayed = false;
            break;
        }
        history.closeStep();
        line = journalRecordLine(record, lines.count());
    }
    journalPaused = false;
    if (!replayed) {
        while (history.canUndo() && history.undo(lines) >= 0) {
        }
        history.clear();
        modified = 0;
        platform::setJournalAside(journalPath_);
        showNote(windowText(" The journal of ", fileName,
                            " does not fit the file: it is set aside (.bad) "));
        return;
    }
    // Its changes go on from where they stopped, in the same journal.
    if (journal.adopt(journalPath_, parsed.wholeLength))
        platform::setCrashCopyJournal(crashCopySlot, journal.path());
    else
        journalStopped = true;
    showAtTop(line);
}

void EditFile::releaseLines() {
    // A crash from here on finds no lines to copy, not lines half freed.
    platform::removeCrashCopySource(crashCopySlot);
    crashCopySlot = -1;
    journal.close();
    journalStopped = false;
    lines.clear();
    history.clear();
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
    journalPath_ = platform::journalPathFor(platform::hostPath(fileName));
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
    releaseLines();
    // Lines from memory belong to no file on disk: they have no journal.
    journalStopped = true;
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
    // Saved, or its changes dropped: nothing is left to restore.
    dropJournal();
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
    // Every change on disk in the journal before the file is written: a machine that
    // stops half-way through a write in place leaves the journal what the damaged
    // file lacks, not the changes of the last moments' batch.
    journal.sync();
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
    dropJournal();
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
    // The copy holds the changes now.
    if (saved) dropJournal();
    return saved ? 1 : 0;
}

}  // namespace doc
