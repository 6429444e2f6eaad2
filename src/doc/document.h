// One document: a file's lines, the history of their changes for undo, the journal
// of those changes on disk, the crash handler's slot for them and the identity of
// the file they were read from. It knows no screen: it returns results and notes,
// and the layer that shows the file asks the questions and shows the boxes.
//
// Every change of the lines goes through one operation, apply: the store makes it,
// the history keeps it, the journal appends it and the views are told, in that
// order. Undo and redo make each change's inverse (or the change again) through
// the same path, without keeping it again.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "doc/line_change.h"
#include "doc/line_files.h"
#include "doc/line_store.h"
#include "doc/undo_history.h"
#include "platform/file_stamp.h"
#include "platform/journal_file.h"

namespace platform {
class TextReader;
}

namespace doc {

// Told of every change of a document's lines once it is made, kept and journalled
// (an undo's and a redo's included). A load or a release is not a change.
class DocumentObserver {
  public:
    virtual void linesChanged(const LineChange& change) = 0;

  protected:
    ~DocumentObserver() = default;
};

// A word for the user about a file: before, the name (the file's, or a copy's),
// after. The layer that shows it fits the name to the screen. Empty for none.
struct FileNote {
    std::string before;
    std::string name;
    std::string after;
    bool empty() const { return before.empty() && name.empty() && after.empty(); }
};

// What a journal left by an earlier run came to when the file was loaded.
struct JournalFound {
    // Said at once: the journal was set aside, or its changes went beside the file.
    FileNote note;
    // The journal fits the file as loaded: its changes may be restored
    // (restoreOffered) from when on. A note with an offer says only part of the
    // journal could be read: the changes before the damage are offered.
    bool offered = false;
    int64_t when = 0;
};

class Document {
  public:
    Document();
    // Frees whatever lines are still held.
    ~Document();
    Document(const Document&) = delete;
    Document& operator=(const Document&) = delete;

    const LineStore& lines() const { return lines_; }

    // ---- the one mutator -------------------------------------------------------------
    // Makes change (store, history, journal, views). False, with nothing changed and
    // no one told, when the store refuses it (the lines named are not all there, or
    // memory ran out). A move to where the lines are changes nothing and is true.
    bool apply(LineChange change);
    // The changes a command makes, through apply.
    bool insert(int32_t at, std::span<const std::string_view> texts);
    bool insert(int32_t at, std::string_view text);
    bool erase(int32_t at, int32_t n = 1);
    bool replace(int32_t at, std::string_view text);
    bool move(int32_t from, int32_t n, int32_t to);

    // ---- undo -----------------------------------------------------------------------
    // Takes back the last command's change to the lines, or makes the last one taken
    // back again. The line that changed, or -1 when there was nothing to take back
    // (or make again), or the store refused: the history is then lost. Back at the
    // text as loaded (or saved), the document is no longer modified.
    int32_t undo();
    int32_t redo();
    const UndoHistory& history() const { return history_; }
    // Called once a command is done: its changes make one step of undo. A document
    // back at its text as loaded loses its journal. A note about the journal that
    // came up during the command is returned, to be shown now.
    FileNote commandDone();

    // At most one of each; an observer must unwatch before it goes.
    void watch(DocumentObserver* observer);
    void unwatch(DocumentObserver* observer);

    // ---- loading ----------------------------------------------------------------------
    // Reads fileName into the lines; what the load gave (see loadFile). On failure
    // nothing is held and notLoaded stays 1. A document loaded from a file has a
    // journal in the state folder, begun with the first change.
    LoadResult load();
    // Every line the reader gives, without a file on disk (tests and fuzzing feed it
    // bytes from memory): no journal is kept. kLoaded or kOutOfMemory.
    LoadResult read(platform::TextReader& reader);
    // After a load: a journal of this file left by an earlier run. One that cannot be
    // read is set aside; one that no longer fits the file (changed on disk since)
    // goes beside it as NAME.recovered; one that fits is offered.
    JournalFound lookForJournal();
    // The lines the offered journal would give, into restored (emptied first); false
    // when there is no offer, or the journal does not fit the lines as loaded.
    bool restoredLines(LineStore& restored) const;
    // Replays the offered journal's records over the lines as loaded, each an undo
    // step, as far as they fit, and goes on with the same journal cut after the last
    // one replayed. The line of the last change, or -1 when none fits the file: the
    // lines are then as loaded and the journal is set aside (.bad). What the user
    // must hear (changes dropped, no journal from now on) is added to notes.
    int32_t restoreOffered(std::vector<FileNote>& notes);

    // ---- saving -----------------------------------------------------------------------
    // What stands at the file's name now, against what was read.
    platform::OnDisk whatIsOnDisk() const;
    // The file on disk is no longer the one loaded (changed, replaced, deleted, or its
    // name made a link to another file).
    bool changedOnDisk() const;
    // Writes the lines over the file (the old one kept under its backup name unless
    // noBackups; without says whether a write in place with no copy of the old text
    // anywhere may go ahead). Pre: no hiddenBytes. The journal is on disk first. On
    // success the document is saved: not modified, undo back to this text counts as
    // unchanged, the stamp is of the text written, its journal gone, anyFileSaved
    // set. On failure nothing on disk was replaced and the lines stay as they were.
    platform::SaveResult save(platform::WithoutOldCopy without = platform::WithoutOldCopy::kRefuse);
    // Writes the lines of a loaded, modified document to a new file NAME.save (or
    // NAME.save.1, .2, ... when that name is taken), leaving the file itself and
    // every other file alone; for when the program is made to end without asking.
    // 1 when the copy was written or nothing needed it, 0 when it could not be
    // written. copyName, when given, receives the DOS name written, or "" for none.
    // The journal stays, all of it on disk, so that the next start offers the changes
    // back.
    int writeEmergencyCopy(std::string* copyName = nullptr);
    // Its changes saved or dropped: the journal goes, the lines are freed and the
    // document is not loaded.
    void release();

    // ---- the journal ------------------------------------------------------------------
    // Writes what is queued for the journal now and waits for the disk (tests).
    void syncJournal() { journal_.sync(); }
    // Whether the journal holds every change made so far, once what is queued is
    // written: then the next start offers them back whatever becomes of the lines.
    bool journalHoldsChanges();
    const std::string& journalPath() const { return journalPath_; }

    // ---- the file -------------------------------------------------------------------
    uint8_t notLoaded = 1;
    // Changed since loaded or saved; read by the crash handler too.
    uint8_t modified = 0;
    char fileName[256];  // upper case, relative to the current directory or absolute
    // The file holds NUL bytes or bytes after a Ctrl-Z that is not its last byte,
    // which the lines cannot hold: saving is refused rather than drop them.
    uint8_t hiddenBytes = 0;
    // What load read: the file on disk is compared with it before a save.
    platform::FileStamp readStamp;

  private:
    LineStore lines_;
    UndoHistory history_;
    std::vector<DocumentObserver*> observers_;

    // The store's first size: the main file is read into room for its usual length.
    int32_t firstCapacity() const;
    // What a read leaves: the hidden bytes, the stamp and the crash copy's slot.
    void takeLoaded(const LoadResult& result);
    void releaseLines();
    // The changed lines journalled and the views told; the document is modified.
    void changed(const LineChange& change);
    // The inverse of each change of step, last first (or each again, first first),
    // through the store; false when the store refused one.
    bool applyStep(UndoHistory::Step& step, bool forward, int32_t& line);

    // The slot the crash handler reads this document's lines through while they are
    // loaded (platform/crash_copies.h), or -1.
    int crashCopySlot_ = -1;

    platform::JournalFile journal_;
    std::string journalPath_;      // where this document's journal belongs; "" for none
    bool journalPaused_ = false;   // replaying a journal: its changes are in it already
    bool journalStopped_ = false;  // no journal for this document in this run
    bool staleJournal_ = false;    // a journal restored but not taken over: goes at a save
    FileNote journalNote_;         // told to the user once the command is done
    // A journal of an earlier run that fits the lines as loaded, until restored.
    std::unique_ptr<struct OldJournal> offered_;

    // The journal begins with the change just made: the text before it, then it.
    bool startJournal(const LineChange& change);
    void journalChange(const LineChange& change);
    // The journal deleted, and forgotten by the crash handler before that.
    void dropJournal();
    // No journal from now on for this document, and (once per run) the user is told.
    void stopJournal(FileNote why);
    // A journal of an earlier run stands at journalPath_ where this run's must go:
    // its changes go to NAME.recovered and it goes.
    void moveOldJournalAside();
    // The journal's text to a new file beside the file; the name written, or "".
    std::string writeRecoveredCopy(const struct ParsedJournal& parsed) const;
    // Goes on with the journal at journalPath_, of bytes (those restored) from now on;
    // where it cannot, the note says what that means.
    FileNote takeOverJournal(std::string_view bytes);
    // What stands at the journal's name and is no journal to read is set aside: the
    // note that says what it was, or none when read holds a journal or nothing.
    FileNote setAsideWhatIsThere(const platform::JournalRead& read) const;
};

}  // namespace doc
