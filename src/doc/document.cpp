#include "doc/document.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <new>
#include <utility>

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

const FileNote kNoStateFolder{" The state folder cannot be written: no journal of changes is kept ",
                              "", ""};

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
    const LineChange* kept = history_.record(std::move(change));
    changed(kept ? *kept : change);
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
    platform::setCrashCopyJournal(crashCopySlot_, journal_.path());
    JournalHeader header{platform::hostPath(fileName), readStamp,
                         static_cast<int64_t>(std::time(nullptr))};
    journal_.append(journalHeaderText(header, linesBefore(lines_, change)));
    return true;
}

void Document::dropJournal() {
    // Forgotten by the crash handler first: a crash from here on leaves it alone.
    platform::setCrashCopyJournal(crashCopySlot_, "");
    journal_.remove();
}

void Document::moveOldJournalAside() {
    std::string bytes;
    bool locked = false;
    int64_t when = 0;
    if (!platform::readJournal(journalPath_, bytes, locked, when)) return;
    if (locked) {
        // Another run is at work on this file and keeps its journal there.
        journalStopped_ = true;
        journalNote_ =
            noteOf(" ", fileName, " is open in another MORVANTE: no journal is kept here ");
        return;
    }
    const ParsedJournal parsed = parseJournal(bytes);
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
    auto old = std::make_unique<OldJournal>();
    bool locked = false;
    int64_t when = 0;
    if (!platform::readJournal(journalPath_, old->bytes, locked, when) || locked) return {};
    old->parsed = parseJournal(old->bytes);
    const ParsedJournal& parsed = old->parsed;
    if (parsed.status == ParsedJournal::Status::kUnreadable) {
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
    // Not restored: the journal stays for a later start.
    offered_ = std::move(old);
    return {{}, true, when};
}

int32_t Document::restoreOffered(FileNote& note) {
    note = {};
    if (!offered_) return -1;
    const std::unique_ptr<OldJournal> old = std::move(offered_);
    journalPaused_ = true;
    int32_t line = 0;
    bool replayed = true;
    for (const JournalRecord& record : old->parsed.records) {
        LineChange change = changeOfRecord(record);
        if (!apply(std::move(change))) {
            replayed = false;
            break;
        }
        history_.closeStep();
        line = journalRecordLine(record, lines_.count());
    }
    if (!replayed) {
        undoReplay();
        journalPaused_ = false;
        platform::setJournalAside(journalPath_);
        note =
            noteOf(" The journal of ", fileName, " does not fit the file: it is set aside (.bad) ");
        return -1;
    }
    journalPaused_ = false;
    // Its changes go on from where they stopped, in the same journal.
    if (journal_.adopt(journalPath_, old->parsed.wholeLength))
        platform::setCrashCopyJournal(crashCopySlot_, journal_.path());
    else
        journalStopped_ = true;
    return line;
}

void Document::undoReplay() {
    // Still paused: the lines go back to the text the journal on disk begins with.
    while (history_.canUndo() && undo() >= 0) {
    }
    history_.clear();
    modified = 0;
}

// ---- loading ----------------------------------------------------------------------

void Document::releaseLines() {
    // A crash from here on finds no lines to copy, not lines half freed.
    platform::removeCrashCopySource(crashCopySlot_);
    crashCopySlot_ = -1;
    journal_.close();
    journalStopped_ = false;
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

bool Document::changedOnDisk() const {
    return platform::changedOnDisk(fileName, readStamp);
}

platform::SaveResult Document::save() {
    // Every change on disk in the journal before the file is written: a machine that
    // stops half-way through a write in place leaves the journal what the damaged
    // file lacks, not the changes of the last moments' batch.
    journal_.sync();
    const std::string backup = noBackups ? std::string() : backupName(fileName);
    platform::SaveResult result = saveFile(lines_, fileName, backup);
    if (!result) return result;
    modified = 0;
    history_.markText();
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
    // The copy holds the changes now.
    if (saved) dropJournal();
    return saved ? 1 : 0;
}

void Document::release() {
    dropJournal();
    releaseLines();
    notLoaded = 1;
}

}  // namespace doc
