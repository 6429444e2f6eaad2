#include "doc/edit_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <new>
#include <string>

#include "doc/backup_name.h"
#include "doc/changes_window.h"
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
using screen::SavedWindow;
using screen::screenColumns;
using screen::screenRows;
using screen::showErrorBox;
using screen::waitForAnyKey;

namespace {

constexpr int32_t kMainFileCapacity = 3000;  // T-MAIL.CTL, the largest file, grows less
constexpr size_t kMaxReason = 36;            // characters of an error's reason in a box

// What a file holds now, as a load would have stamped it; not known when it cannot
// be read.
platform::FileStamp stampOfFile(const char* name) {
    platform::TextReader reader;
    if (!reader.open(name)) return {};
    std::string_view line;
    while (reader.readPhysicalLine(line)) {
    }
    return reader.stamp();
}

// ": reason " after a name in an error box, the reason cut so that the name keeps
// room on the narrowest screen.
std::string reasonText(int error) {
    std::string reason = platform::fileErrorText(error);
    if (reason.size() > kMaxReason) reason.resize(kMaxReason);
    return ": " + reason + " ";
}

// " Error Write File NAME: reason ", or for a link refused, whose.
std::string writeErrorText(const char* fileName, int error) {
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
    const auto width = static_cast<size_t>(x2()) - static_cast<size_t>(x1()) + 1;
    const size_t length = strnlen(text, width);
    std::memcpy(buffer, text, length);
    std::memset(buffer + length, ' ', width - length);
    buffer[width] = '\0';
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
    JournalHeader header{platform::hostPath(fileName), readStamp,
                         static_cast<int64_t>(std::time(nullptr))};
    journal.append(journalHeaderText(header, linesBefore(lines, change)));
    return true;
}

bool EditFile::journalHoldsChanges() {
    if (!journal.isOpen()) return false;
    journal.sync();
    return !journal.failed();
}

void EditFile::dropJournal() {
    journal.remove();
    // A journal this run restored but could not take over holds what is now saved.
    if (staleJournal) platform::removeJournal(journalPath_);
    staleJournal = false;
}

void EditFile::moveOldJournalAside() {
    const platform::JournalRead read = platform::readJournal(journalPath_);
    if (read.found == platform::JournalRead::Found::kInUse) {
        // Another run is at work on this file and keeps its journal there.
        journalStopped = true;
        journalNote =
            windowText(" ", fileName, " is open in another MORVANTE: no journal of changes here ");
        return;
    }
    if (read.found != platform::JournalRead::Found::kJournal) {
        journalNote = setAsideWhatIsThere(read);
        return;
    }
    const ParsedJournal parsed = parseJournal(read.bytes);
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

std::string EditFile::setAsideWhatIsThere(const platform::JournalRead& read) const {
    using Found = platform::JournalRead::Found;
    std::string what;
    switch (read.found) {
        case Found::kNotAFile:
            what = std::string(" was ") + read.what;
            break;
        case Found::kTooLarge:
            what = " is " +
                   (read.size >= (uint64_t{1} << 30) ? std::to_string(read.size >> 30) + " GB"
                                                     : std::to_string(read.size >> 20) + " MB") +
                   ", too large";
            break;
        case Found::kNoMemory:
            return windowText(" Out of memory: the journal of ", fileName,
                              " is kept for a later start ");
        case Found::kUnreadable:
            return windowText(
                " The journal of ", fileName,
                (": " + platform::fileErrorText(read.error) + ": it is kept ").c_str());
        default:
            return "";
    }
    const bool aside = !platform::setJournalAside(journalPath_).empty();
    return windowText(
        " The journal of ", fileName,
        (what + (aside ? ": set aside (.bad) " : ": it could not be moved ")).c_str());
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
    const platform::JournalRead read = platform::readJournal(journalPath_);
    if (read.found != platform::JournalRead::Found::kJournal) {
        if (const std::string note = setAsideWhatIsThere(read); !note.empty()) showNote(note);
        return;
    }
    const ParsedJournal parsed = parseJournal(read.bytes);
    const bool damagedAtOnce =
        parsed.status == ParsedJournal::Status::kDamaged && parsed.records.empty();
    if (parsed.status == ParsedJournal::Status::kUnreadable || damagedAtOnce) {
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
    if (parsed.status == ParsedJournal::Status::kDamaged)
        showNote(windowText(
            " Damaged journal of ", fileName,
            (": only its first " + std::to_string(parsed.records.size()) + " changes are offered ")
                .c_str()));

    // No: the journal stays for a later start.
    if (askToRestore(read.modifiedSeconds, parsed)) restoreChanges(parsed, read.bytes);
}

bool EditFile::askToRestore(int64_t when, const ParsedJournal& parsed) const {
    char stamp[32] = "";
    const auto seconds = static_cast<std::time_t>(when);
    if (const std::tm* local = std::localtime(&seconds))
        std::strftime(stamp, sizeof stamp, "%d.%m.%y %H:%M", local);
    const std::string question = windowText(
        " ", fileName,
        (std::string(" has unsaved changes from ") + stamp + ". Restore them? (Y or N) ").c_str());
    SavedWindow window = openTextWindow(question.c_str(), kSlotEditSaveWindow);
    Answer answer;
    while ((answer = askYesNoOrShow(ExtendedKeys::kIgnored)) == Answer::kShow)
        showRecoveredChanges(parsed);
    closeWindow(window);
    return answer == Answer::kYes;
}

void EditFile::showRecoveredChanges(const ParsedJournal& parsed) const {
    LineStore restored;
    bool replayed = parsed.text.empty() || restored.insert(0, parsed.text);
    for (const JournalRecord& record : parsed.records)
        replayed = replayed && replayJournalRecord(restored, record);
    const std::string title = replayed
                                  ? windowText(" What Y brings back to ", fileName, " ")
                                  : windowText(" The journal of ", fileName, " does not fit it ");
    showChanges(title, lines.all(), restored.all());
}

void EditFile::restoreChanges(const ParsedJournal& parsed, std::string_view bytes) {
    journalPaused = true;
    int32_t line = 0;
    size_t replayed = 0;
    for (const JournalRecord& record : parsed.records) {
        if (!replayJournalRecord(lines, record)) break;
        history.closeStep();
        line = journalRecordLine(record, lines.count());
        ++replayed;
    }
    journalPaused = false;
    if (replayed == 0) {
        platform::setJournalAside(journalPath_);
        showNote(windowText(" The journal of ", fileName,
                            " does not fit the file: it is set aside (.bad) "));
        return;
    }
    if (replayed < parsed.records.size())
        showNote(windowText(" Only the first " + std::to_string(replayed) + " changes of ",
                            fileName, " fit the file: the rest are dropped "));
    // Its changes go on from where they stopped, in the same journal.
    takeOverJournal(bytes.substr(0, parsed.records[replayed - 1].end));
    showAtTop(line);
}

void EditFile::takeOverJournal(std::string_view bytes) {
    if (journal.adopt(journalPath_, bytes.size())) return;
    journalStopped = true;
    if (errno == EWOULDBLOCK) {
        // A second MORVANTE took it over first: its journal, not this one's.
        showNote(
            windowText(" ", fileName, " is open in another MORVANTE: no journal of changes here "));
        return;
    }
    // It cannot be written: a journal of the same bytes takes its place.
    if (platform::removeJournal(journalPath_) && journal.create(journalPath_)) {
        journal.append(bytes);
        journal.sync();
        if (!journal.failed()) {
            journalStopped = false;
            return;
        }
        journal.remove();
    }
    // The old journal may stay behind: it goes once the file is saved.
    staleJournal = true;
    showNote(windowText(" ", fileName,
                        " keeps no journal now: changes are lost if MORVANTE is killed "));
}

void EditFile::releaseLines() {
    // A crash from here on finds no lines to copy, not lines half freed.
    platform::removeCrashCopySource(crashCopySlot);
    crashCopySlot = -1;
    journal.close();
    journalStopped = false;
    staleJournal = false;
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
    try {
        offerRecovery();
    } catch (const std::bad_alloc&) {
        showNote(
            windowText(" Out of memory: the journal of ", fileName, " is kept for a later start "));
    }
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
    waitForAnyKey();
    closeWindow(window);
}

int EditFile::saveAndRelease() {
    overwriteDeclined = 0;
    if (notLoaded) return 1;
    if (modified) {
        const std::string question = windowText(" Save file ", fileName, " ? (Y or N) ");
        SavedWindow window = openTextWindow(question.c_str(), kSlotEditSaveWindow);
        Answer answer;
        while ((answer = askYesNoOrShow(ExtendedKeys::kAnswerByScanCode)) == Answer::kShow)
            showChangesSinceRead();
        const bool yes = answer == Answer::kYes;
        closeWindow(window);

        if (yes && !saveLines()) return 0;
    }
    // Saved, or its changes dropped: nothing is left to restore.
    dropJournal();
    releaseLines();
    notLoaded = 1;
    return 1;
}

EditFile::SaveNowOutcome EditFile::saveNow(bool* backupWritten) {
    overwriteDeclined = 0;
    if (backupWritten) *backupWritten = false;
    if (notLoaded || !modified) return SaveNowOutcome::kUnchanged;
    if (!saveLines(backupWritten)) return SaveNowOutcome::kNotSaved;
    // The text on disk is this one now: undo back to it is no change, and a later
    // save compares the disk with what was written.
    history.markText();
    readStamp = stampOfFile(fileName);
    return SaveNowOutcome::kSaved;
}

bool EditFile::saveLines(bool* backupWritten) {
    if (hiddenBytes) {
        // Its lines cannot hold those bytes: writing them would drop the bytes unseen.
        showWideErrorBox(
            windowText(" Not saved: ", fileName, " holds NUL bytes or text after Ctrl-Z ").c_str());
        return false;
    }
    const platform::OnDisk now = platform::whatIsOnDisk(fileName, readStamp);
    if (now.kind != platform::OnDisk::Kind::kAsRead && !overwriteChangedFile(now)) {
        overwriteDeclined = 1;
        return false;
    }
    // Every change on disk in the journal before the file is written: a machine that
    // stops half-way through a write in place leaves the journal what the damaged
    // file lacks, not the changes of the last moments' batch.
    journal.sync();
    const std::string backup = noBackups ? std::string() : backupName(fileName);
    platform::SaveResult result = lines.save(fileName, backup);
    // Written in place with no copy of the old text anywhere, a failure half-way
    // would leave neither text: the user says whether to risk it.
    if (!result && result.oldTextUnkept && writeWithoutCopy())
        result = lines.save(fileName, backup, platform::WithoutOldCopy::kWriteAnyway);
    if (!result && result.oldTextUnkept) return false;
    if (!result) {
        // Nothing was replaced: keep everything so that no edit is lost.
        showWideErrorBox(writeErrorText(fileName, result.error).c_str());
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
    if (backupWritten) *backupWritten = result.backupMade;
    modified = 0;
    anyFileSaved = 1;
    dropJournal();
    return true;
}

void EditFile::showChangesSinceRead() const {
    // The file as it is on disk now: the one read, unless it changed since.
    LineStore onDisk;
    platform::TextReader reader;
    if (reader.open(fileName)) onDisk.read(reader);
    const bool changed = platform::changedOnDisk(fileName, readStamp);
    const std::string title =
        changed ? windowText(" ", fileName, " changed on disk: your lines against it ")
                : windowText(" Changes to ", fileName, " since it was read ");
    showChanges(title, onDisk.all(), lines.all());
}

namespace {

// What the question says of the name on disk: what is there now.
std::string nowOnDisk(const platform::OnDisk& now) {
    using Kind = platform::OnDisk::Kind;
    switch (now.kind) {
        case Kind::kOtherFile:
            return " is another file now, not the one read. Overwrite? (Y or N) ";
        case Kind::kLink: {
            // The link's own words, cut at the front to leave the question room.
            std::string target = now.linkText;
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
    const int yes = askYesOrNo(ExtendedKeys::kIgnored);
    closeWindow(window);
    return yes != 0;
}

bool EditFile::overwriteChangedFile(const platform::OnDisk& now) const {
    const std::string question = windowText(" ", fileName, nowOnDisk(now));
    SavedWindow window = openTextWindow(question.c_str(), kSlotEditSaveWindow);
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
    // The journal stays, all of it on disk: the next start offers the changes back.
    journal.sync();
    return saved ? 1 : 0;
}

}  // namespace doc
