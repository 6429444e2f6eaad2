#include "doc/document.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <new>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "doc/backup_name.h"
#include "doc/doc_globals.h"
#include "doc/journal_format.h"
#include "platform/crash_copies.h"
#include "platform/dos_drives.h"
#include "platform/dos_text_mode.h"

namespace doc {

namespace {

constexpr int32_t kMainFileCapacity = 3000;  // T-MAIL.CTL, the largest file, grows less

FileNote noteOf(std::string before, const char* name, std::string after) {
    return {std::move(before), name, std::move(after)};
}

constexpr const char* kOpenElsewhere = " is open in another MORVANTE: no journal of changes here ";

const FileNote kNoStateFolder{" The state folder cannot be written: no journal of changes is kept ",
                              "", ""};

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

}  // namespace

// A journal read at load, held between the offer and the answer: the parse's views
// point into bytes.
struct OldJournal {
    std::string bytes;
    ParsedJournal parsed;
};

Document::Document() {
    fileName[0] = '\0';
}

Document::~Document() {
    releaseLines();
}

// ---- the one mutator ----------------------------------------------------------------

bool Document::apply(LineChange change) {
    if (changesNothing(change)) {
        return change.at >= 0 && change.lines >= 1 && change.at + change.lines <= lines_.count();
    }
    if (!makeChange(lines_, change)) return false;
    if (const LineChange* kept = history_.record(std::move(change))) {
        changed(*kept);
        return true;
    }
    // Not kept (memory ran out): record left change whole.
    changed(change);  // NOLINT(bugprone-use-after-move)
    return true;
}

void Document::changed(const LineChange& change) {
    modified = 1;
    journalChange(change);
    for (DocumentObserver* observer : observers_) observer->linesChanged(change);
}

bool Document::insert(int32_t at, std::span<const std::string_view> texts) {
    try {
        return apply(insertion(at, texts));
    } catch (const std::bad_alloc&) {
        return false;
    }
}

bool Document::insert(int32_t at, std::string_view text) {
    return insert(at, std::span<const std::string_view>(&text, 1));
}

bool Document::erase(int32_t at, int32_t n) {
    return apply(erasure(at, n));
}

bool Document::replace(int32_t at, std::string_view text) {
    try {
        return apply(replacement(at, text));
    } catch (const std::bad_alloc&) {
        return false;
    }
}

bool Document::move(int32_t from, int32_t n, int32_t to) {
    return apply(movement(from, n, to));
}

void Document::watch(DocumentObserver* observer) {
    if (std::find(observers_.begin(), observers_.end(), observer) == observers_.end())
        observers_.push_back(observer);
}

void Document::unwatch(DocumentObserver* observer) {
    observers_.erase(std::remove(observers_.begin(), observers_.end(), observer), observers_.end());
}

// ---- undo -------------------------------------------------------------------------

int32_t Document::undo() {
    if (!history_.canUndo()) return -1;
    int32_t line = -1;
    if (!applyStep(history_.stepToUndo(), false, line)) return -1;
    history_.stepUndone();
    if (history_.atMarkedText()) modified = 0;
    return line;
}

int32_t Document::redo() {
    if (!history_.canRedo()) return -1;
    int32_t line = -1;
    if (!applyStep(history_.stepToRedo(), true, line)) return -1;
    history_.stepRedone();
    if (history_.atMarkedText()) modified = 0;
    return line;
}

// A step is taken back last change first and made again first change first. A step
// that cannot be applied whole leaves a text the history no longer knows: it is
// lost, and the text as loaded can no longer be reached.
bool Document::applyStep(UndoHistory::Step& step, bool forward, int32_t& line) {
    bool made = true;
    auto makeOne = [&](LineChange& kept) {
        if (forward) {
            made = makeChange(lines_, kept);
            if (made) changed(kept);
            line = lineAfter(kept, lines_.count());
            return;
        }
        // The inverse borrows the kept change's texts, and gives them back.
        LineChange inverse = inverseOf(std::move(kept));
        made = makeChange(lines_, inverse);
        if (made) changed(inverse);
        line = lineAfter(inverse, lines_.count());
        kept = inverseOf(std::move(inverse));
    };
    if (forward) {
        for (auto change = step.begin(); made && change != step.end(); ++change) makeOne(*change);
    } else {
        for (auto change = step.rbegin(); made && change != step.rend(); ++change) makeOne(*change);
    }
    if (!made) history_.lose();
    return made;
}

FileNote Document::commandDone() {
    history_.closeStep();
    // Undone back to the text on disk: nothing is left to restore.
    if (!modified && journal_.isOpen()) dropJournal();
    if (journal_.failed()) {
        dropJournal();
        stopJournal(noteOf(" The journal of ", fileName, " cannot be written: none is kept "));
    }
    return std::exchange(journalNote_, FileNote{});
}

// ---- the journal ------------------------------------------------------------------

void Document::stopJournal(FileNote why) {
    journalStopped_ = true;
    if (noJournalSaid) return;
    noJournalSaid = 1;
    journalNote_ = std::move(why);
}

void Document::journalChange(const LineChange& change) {
    if (journalPaused_ || journalStopped_ || notLoaded) return;
    try {
        if (!journal_.isOpen() && !startJournal(change)) return;
        std::string record;
        appendJournalRecord(record, change);
        journal_.append(std::move(record));
    } catch (const std::bad_alloc&) {
        dropJournal();
        stopJournal({" Out of memory: no journal of changes is kept ", "", ""});
    }
}

bool Document::startJournal(const LineChange& change) {
    if (journalPath_.empty()) {
        stopJournal(kNoStateFolder);
        return false;
    }
    if (!journal_.create(journalPath_)) {
        if (errno == EEXIST) {
            moveOldJournalAside();
            if (journalStopped_) return false;
        }
        if (!journal_.isOpen() && !journal_.create(journalPath_)) {
            stopJournal(kNoStateFolder);
            return false;
        }
    }
    JournalHeader header{platform::hostPath(fileName), readStamp,
                         static_cast<int64_t>(std::time(nullptr))};
    journal_.append(journalHeaderText(header, linesBefore(lines_, change)));
    return true;
}

bool Document::journalHoldsChanges() {
    if (!journal_.isOpen()) return false;
    journal_.sync();
    return !journal_.failed();
}

void Document::dropJournal() {
    journal_.remove();
    // A journal this run restored but could not take over holds what is now saved.
    if (staleJournal_) platform::removeJournal(journalPath_);
    staleJournal_ = false;
}

void Document::moveOldJournalAside() {
    const platform::JournalRead read = platform::readJournal(journalPath_);
    if (read.found == platform::JournalRead::Found::kInUse) {
        // Another run is at work on this file and keeps its journal there.
        journalStopped_ = true;
        journalNote_ = noteOf(" ", fileName, kOpenElsewhere);
        return;
    }
    if (read.found != platform::JournalRead::Found::kJournal) {
        journalNote_ = setAsideWhatIsThere(read);
        return;
    }
    const ParsedJournal parsed = parseJournal(read.bytes);
    if (parsed.status == ParsedJournal::Status::kUnreadable) {
        platform::setJournalAside(journalPath_);
        journalNote_ =
            noteOf(" An old journal of ", fileName, " could not be read: it is set aside (.bad) ");
        return;
    }
    if (!parsed.records.empty()) {
        const std::string written = writeRecoveredCopy(parsed);
        if (written.empty()) {
            journalStopped_ = true;
            journalNote_ = noteOf(" Earlier unsaved changes of ", fileName,
                                  " could not be written out: no journal is kept ");
            return;
        }
        // The copy's name holds the file's, and is the one name the box must show
        // whole: a long one is cut to the screen, not the box past it.
        journalNote_ = noteOf(" Earlier unsaved changes are in ", written.c_str(), " ");
    }
    platform::removeJournal(journalPath_);
}

std::string Document::writeRecoveredCopy(const ParsedJournal& parsed) const {
    LineStore text;
    if (!parsed.text.empty() && !text.insert(0, parsed.text)) return "";
    for (const JournalRecord& record : parsed.records)
        if (!replayJournalRecord(text, record)) return "";
    std::string written;
    if (!saveNewFile(text, std::string(fileName) + ".recovered", written)) return "";
    return written;
}

JournalFound Document::lookForJournal() {
    offered_.reset();
    if (journalPath_.empty()) return {};
    platform::JournalRead read = platform::readJournal(journalPath_);
    if (read.found != platform::JournalRead::Found::kJournal) return {setAsideWhatIsThere(read)};
    auto old = std::make_unique<OldJournal>();
    old->bytes = std::move(read.bytes);
    old->parsed = parseJournal(old->bytes);
    const ParsedJournal& parsed = old->parsed;
    const bool damagedAtOnce =
        parsed.status == ParsedJournal::Status::kDamaged && parsed.records.empty();
    if (parsed.status == ParsedJournal::Status::kUnreadable || damagedAtOnce) {
        platform::setJournalAside(journalPath_);
        return {
            noteOf(" The journal of ", fileName, " could not be read: it is set aside (.bad) ")};
    }
    if (parsed.records.empty()) {
        // Begun, but no change reached the disk: nothing to restore.
        platform::removeJournal(journalPath_);
        return {};
    }
    const platform::FileStamp& was = parsed.header.stamp;
    if (was.size != readStamp.size || was.hash != readStamp.hash) {
        // The file changed since: its changes cannot go over it, they go beside it.
        const std::string written = writeRecoveredCopy(parsed);
        if (written.empty())
            return {noteOf(" ", fileName,
                           " changed on disk; its unsaved changes could not be written out ")};
        platform::removeJournal(journalPath_);
        return {noteOf(" Changed on disk: its unsaved changes are in ", written.c_str(), " ")};
    }
    FileNote note;
    if (parsed.status == ParsedJournal::Status::kDamaged)
        note = noteOf(
            " Damaged journal of ", fileName,
            ": only its first " + std::to_string(parsed.records.size()) + " changes are offered ");
    // Not restored: the journal stays for a later start.
    offered_ = std::move(old);
    return {std::move(note), true, read.modifiedSeconds};
}

bool Document::restoredLines(LineStore& restored) const {
    restored.clear();
    if (!offered_) return false;
    const ParsedJournal& parsed = offered_->parsed;
    bool replayed = parsed.text.empty() || restored.insert(0, parsed.text);
    for (const JournalRecord& record : parsed.records)
        replayed = replayed && replayJournalRecord(restored, record);
    return replayed;
}

int32_t Document::restoreOffered(std::vector<FileNote>& notes) {
    if (!offered_) return -1;
    const std::unique_ptr<OldJournal> old = std::move(offered_);
    const std::vector<JournalRecord>& records = old->parsed.records;
    journalPaused_ = true;
    int32_t line = 0;
    size_t replayed = 0;
    for (const JournalRecord& record : records) {
        if (!apply(changeOfRecord(record))) break;
        history_.closeStep();
        line = journalRecordLine(record, lines_.count());
        ++replayed;
    }
    journalPaused_ = false;
    if (replayed == 0) {
        platform::setJournalAside(journalPath_);
        notes.push_back(noteOf(" The journal of ", fileName,
                               " does not fit the file: it is set aside (.bad) "));
        return -1;
    }
    if (replayed < records.size())
        notes.push_back(noteOf(" Only the first " + std::to_string(replayed) + " changes of ",
                               fileName, " fit the file: the rest are dropped "));
    // Its changes go on from where they stopped, in the same journal.
    const FileNote taken =
        takeOverJournal(std::string_view(old->bytes).substr(0, records[replayed - 1].end));
    if (!taken.empty()) notes.push_back(taken);
    return line;
}

FileNote Document::takeOverJournal(std::string_view bytes) {
    if (journal_.adopt(journalPath_, bytes.size())) return {};
    journalStopped_ = true;
    // A second MORVANTE took it over first: its journal, not this one's.
    if (errno == EWOULDBLOCK) return noteOf(" ", fileName, kOpenElsewhere);
    // It cannot be written: a journal of the same bytes takes its place.
    if (platform::removeJournal(journalPath_) && journal_.create(journalPath_)) {
        journal_.append(std::string(bytes));
        journal_.sync();
        if (!journal_.failed()) {
            journalStopped_ = false;
            return {};
        }
        journal_.remove();
    }
    // The old journal may stay behind: it goes once the file is saved.
    staleJournal_ = true;
    return noteOf(" ", fileName, " keeps no journal now: changes are lost if MORVANTE is killed ");
}

FileNote Document::setAsideWhatIsThere(const platform::JournalRead& read) const {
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
            return noteOf(" Out of memory: the journal of ", fileName,
                          " is kept for a later start ");
        case Found::kUnreadable:
            return noteOf(" The journal of ", fileName,
                          ": " + platform::fileErrorText(read.error) + ": it is kept ");
        default:
            return {};
    }
    const bool aside = !platform::setJournalAside(journalPath_).empty();
    return noteOf(" The journal of ", fileName,
                  what + (aside ? ": set aside (.bad) " : ": it could not be moved "));
}

// ---- loading ----------------------------------------------------------------------

void Document::releaseLines() {
    // A crash from here on finds no lines to copy, not lines half freed.
    platform::removeCrashCopySource(crashCopySlot_);
    crashCopySlot_ = -1;
    journal_.close();
    journalStopped_ = false;
    staleJournal_ = false;
    offered_.reset();
    lines_.clear();
    history_.clear();
    hiddenBytes = 0;
    readStamp = platform::FileStamp{};
}

LoadResult Document::load() {
    releaseLines();
    const LoadResult result = loadFile(lines_, fileName, firstCapacity());
    if (!result) return result;
    takeLoaded(result);
    journalPath_ = platform::journalPathFor(platform::hostPath(fileName));
    return result;
}

LoadResult Document::read(platform::TextReader& reader) {
    releaseLines();
    // Lines from memory belong to no file on disk: they have no journal.
    journalStopped_ = true;
    const LoadResult result = readText(lines_, reader, firstCapacity());
    if (result) takeLoaded(result);
    return result;
}

int32_t Document::firstCapacity() const {
    return std::strcmp(fileName, "T-MAIL.CTL") == 0 ? kMainFileCapacity : LineStore::kGrowthStep;
}

void Document::takeLoaded(const LoadResult& result) {
    hiddenBytes = result.hiddenBytes ? 1 : 0;
    readStamp = result.stamp;
    notLoaded = 0;
    // Read at the moment of a crash, these stay true whatever the editing does.
    crashCopySlot_ = platform::addCrashCopySource(lines_.crashCopySource(&modified), fileName);
}

// ---- saving -----------------------------------------------------------------------

platform::OnDisk Document::whatIsOnDisk() const {
    return platform::whatIsOnDisk(fileName, readStamp);
}

bool Document::changedOnDisk() const {
    return platform::changedOnDisk(fileName, readStamp);
}

platform::SaveResult Document::save(platform::WithoutOldCopy without) {
    // Every change on disk in the journal before the file is written: a machine that
    // stops half-way through a write in place leaves the journal what the damaged
    // file lacks, not the changes of the last moments' batch.
    journal_.sync();
    const std::string backup = noBackups ? std::string() : backupName(fileName);
    platform::SaveResult result = saveFile(lines_, fileName, backup, without);
    if (!result) return result;
    modified = 0;
    // The text on disk is this one now: undo back to it is no change, and a later
    // save compares the disk with what was written.
    history_.markText();
    readStamp = stampOfFile(fileName);
    anyFileSaved = 1;
    dropJournal();
    return result;
}

int Document::writeEmergencyCopy(std::string* copyName) {
    if (copyName) copyName->clear();
    if (notLoaded || !modified) return 1;
    std::string written;
    const bool saved = saveNewFile(lines_, std::string(fileName) + ".save", written).saved;
    if (copyName) *copyName = written;
    // The journal stays, all of it on disk: the next start offers the changes back.
    journal_.sync();
    return saved ? 1 : 0;
}

void Document::release() {
    dropJournal();
    releaseLines();
    notLoaded = 1;
}

}  // namespace doc
