// One editable file: its lines in memory, its flags and block marks. It is a
// MenuList because the editor shows it as a list of lines; the view operations are
// the editor's. The lines are a LineStore, changed only through its operations;
// loading and saving with the windows and questions around them are here.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "doc/line_store.h"
#include "doc/undo_history.h"
#include "platform/file_stamp.h"
#include "platform/journal_file.h"
#include "widgets/menu_list.h"

// The section menu's record; the editor defines it.
namespace editor {
struct SectionRecord;
}

namespace doc {

class EditFile : public widgets::MenuList, private LineObserver {
  public:
    // The pane's rectangle (1, 1, screenColumns - 2, screenRows - 4), nothing loaded,
    // no block. Pre: the screen geometry is set.
    EditFile();
    // Frees whatever lines are still held.
    ~EditFile() override;
    EditFile(const EditFile&) = delete;
    EditFile& operator=(const EditFile&) = delete;

    // ---- the view: MenuList's operations, which the editor takes over ---------------
    int32_t run(int32_t start) override;
    void drawItem(int16_t row, int32_t index) override;
    void drawAll() override;
    void paintRow(int16_t row, screen::Attribute attr) override;
    // The line left-aligned in the list's width (78 columns on the 80-column
    // screen): padded with spaces, cut after the last column.
    void formatItem(const void* item, char* buffer) override;
    int16_t translateKey(int16_t key) override;
    // The line at that index. Pre: 0 <= index < count.
    const void* itemAt(int32_t index) override;
    // Runs the list again from the kept position.
    virtual int32_t resume();
    // The number of lines, told by a command that changed the line array.
    using widgets::MenuList::setCount;

    // ---- loading and saving -----------------------------------------------------------
    // Reads fileName into lines, showing " Reading    NAME in memory ... " meanwhile.
    // A file that cannot be opened for reading and writing (missing, read-only as
    // DOS knew it, or not a regular file: a folder, FIFO or device) shows
    // " Error Open NAME: reason " and waits for a key. 1 on success; 0 on failure,
    // with nothing held and notLoaded still 1. When memory runs out it returns 0
    // without a word: the caller says so. A file with hiddenBytes loads, and a box in
    // the same colours says at once that it will not be saved.
    int loadLines();
    // 1 when the lines are in memory, after loading them if needed; otherwise 0
    // after the " Error Open File " box.
    int ensureLoaded();
    // The half of loadLines after the file is open: every line the reader gives,
    // without a window or a word (tests and fuzzing feed it bytes from memory).
    // 1 on success; 0 when memory ran out, with nothing held.
    int readLines(platform::TextReader& reader);
    // At the end of the program: asks " Save file NAME ? (Y or N) " when modified,
    // and on Yes saves (old file kept under backupName unless noBackups) and frees
    // the lines. Returns 0 only when the file could not be written: an error box has
    // been shown (" Error Write File NAME: reason ", or why a file with hiddenBytes
    // is not saved), the disk is as it was, and the lines, modified included, stay
    // as they were, so the entry can still be used or saved again. Otherwise 1, with
    // the lines gone and the entry not loaded. A file saved without the backup that
    // was asked for says so in a box.
    //
    // The file is written only over what was read: when the file on disk is no
    // longer the one loaded, a question that says what is there now is asked first
    // (" NAME changed on disk since it was read. Overwrite? (Y or N) ", or the name
    // is another file, a link to somewhere, a folder, gone). N returns 0 with
    // overwriteDeclined set and the disk untouched.
    int saveAndRelease();
    // F2: a modified file written now, by the rules of the end (backup unless
    // noBackups, the safe save, the question about a file changed on disk, the same
    // error boxes); the lines stay loaded. Saved, the file is unmodified, its journal
    // gone, undo back to the text written counts as unchanged, and anyFileSaved is set.
    enum class SaveNowOutcome : uint8_t {
        kUnchanged,  // nothing to write: not loaded, or not modified
        kSaved,      // written; backupWritten says whether the old text became the backup
        kNotSaved,   // a box said why (or the user would not overwrite); edits kept
    };
    SaveNowOutcome saveNow(bool* backupWritten = nullptr);
    // Writes the lines of a loaded, modified file to a new file NAME.save (or
    // NAME.save.1, .2, ... when that name is taken), leaving the file itself and
    // every other file alone; for when the program is made to end without asking.
    // 1 when the copy was written or nothing needed it, 0 when it could not be
    // written. copyName, when given, receives the DOS name written, or "" for none.
    // The journal stays where it is, so that the next start offers the changes back.
    int writeEmergencyCopy(std::string* copyName = nullptr);

    // ---- undo ---------------------------------------------------------------------------
    // Takes back the last command's change to the lines, or makes the last one taken
    // back again. The line that changed, or -1 when there was nothing to take back
    // (or make again). Back at the text as loaded, the file is no longer modified.
    int32_t undo();
    int32_t redo();
    // Called once a command is done: its changes make one step of undo. A file back
    // at its text as loaded loses its journal; a note about the journal that came up
    // during the command is shown now.
    void commandDone();

    // ---- the journal ------------------------------------------------------------------
    // Every change is also appended to the file's journal in the state folder, begun
    // with the first change (platform/journal_file.h, doc/journal_format.h). The
    // journal goes when the file is saved and when its changes are dropped at the end;
    // any other end (a hang-up, TERM, a crash, a kill) leaves it for the next start,
    // where loadLines offers it back, an emergency copy written or not.
    // Writes what is queued for the journal now and waits for the disk (tests).
    void syncJournal() { journal.sync(); }
    // Whether the journal holds every change made so far, once what is queued is
    // written: then the next start offers them back whatever becomes of the lines.
    bool journalHoldsChanges();
    const std::string& journalPath() const { return journalPath_; }

    // ---- fields, after those of MenuList --------------------------------------------
    // Counts and line indices are 32-bit like MenuList's positions: a document of
    // any length is held whole, so an index need not fit in 16 bits.
    int32_t sectionCount = 0;
    editor::SectionRecord* sectionTable = nullptr;  // owned by run while its section menu shows
    int32_t blockStart = -1;                        // first line of the block, -1 for none
    int32_t blockEnd = -1;                          // last line of the block, -1 for none
    uint16_t blockState = 0;                        // 0 no block, 1 marked, 2 marking
    // The document. MenuList's count follows its count, and every change through
    // its operations sets modified.
    LineStore lines;
    // Every change to lines since they were loaded, for undo.
    UndoHistory history;
    uint8_t notLoaded = 1;
    uint8_t modified = 0;
    char fileName[256];  // upper case, relative to the current directory or absolute
    // The file holds NUL bytes or bytes after a Ctrl-Z that is not its last byte,
    // which the lines cannot hold: saving is refused rather than drop them.
    uint8_t hiddenBytes = 0;
    // What loadLines read: the file on disk is compared with it before a save.
    platform::FileStamp readStamp;
    // The last save question about a file changed on disk was answered No.
    uint8_t overwriteDeclined = 0;

  private:
    // The store's first size: the main file is read into room for its usual length.
    int32_t firstCapacity() const;
    // What a read leaves: the count, the hidden bytes, the stamp and the crash copy's
    // slot. 1 when lines were read; 0 (nothing held) when they were not.
    int takeLoaded(const LoadResult& result);
    // The slot the crash handler reads this file's lines through while they are
    // loaded (platform/crash_copies.h), or -1.
    int crashCopySlot = -1;

    platform::JournalFile journal;
    std::string journalPath_;     // where this file's journal belongs; "" for none
    bool journalPaused = false;   // replaying a journal: its changes are in it already
    bool journalStopped = false;  // no journal for this file in this run
    bool staleJournal = false;    // a journal restored but not taken over: goes at a save
    std::string journalNote;      // told to the user once the command is done

    // The journal begins with the change just made: the text before it, then it.
    bool startJournal(const LineChange& change);
    void journalChange(const LineChange& change);
    // The journal deleted, and forgotten by the crash handler before that.
    void dropJournal();
    // No journal from now on for this file, and (once per run) the user is told why.
    void stopJournal(const std::string& why);
    // A journal of an earlier run stands at journalPath_ where this run's must go:
    // its changes go to NAME.recovered and it goes.
    void moveOldJournalAside();
    // At load: a journal of this file left by an earlier run is offered back.
    void offerRecovery();
    // " NAME has unsaved changes from <when>. Restore them? (Y or N) ": true for Yes.
    bool askToRestore(int64_t when, const struct ParsedJournal& parsed) const;
    // D at that question: the lines as they are against the lines Y would give.
    void showRecoveredChanges(const struct ParsedJournal& parsed) const;
    // D at the save question: the file on disk against the lines.
    void showChangesSinceRead() const;
    // Replays the journal's records over the lines as loaded, each an undo step, and
    // goes on with the same journal; a journal that does not fit is set aside.
    void restoreChanges(const struct ParsedJournal& parsed, std::string_view bytes);
    // Goes on with the journal at journalPath_, of bytes (those restored) from now on;
    // where it cannot, the user is told what that means.
    void takeOverJournal(std::string_view bytes);
    // What stands at the journal's name and is no journal to read is set aside: the
    // note that says what it was, or "" when read holds a journal or nothing.
    std::string setAsideWhatIsThere(const platform::JournalRead& read) const;
    // The journal's text to a new file beside the file; the name written, or "".
    std::string writeRecoveredCopy(const struct ParsedJournal& parsed) const;
    void showNote(const std::string& note) const;

    void releaseLines();
    // The one place a change to the lines is seen: the list shows as many lines as
    // the store holds, and the file is modified.
    void linesChanged(const LineChange& change) override;
    void showOpenError(int error) const;
    // A box in the colours of " Error Open ", on rows 10-12; waits for a key.
    void showOpenBox(const std::string& message) const;
    // Writes the lines (the save question answered Yes); false after an error box or
    // when the user would not overwrite a file changed on disk.
    // backupWritten, when given, tells whether the old text became the backup.
    bool saveLines(bool* backupWritten = nullptr);
    // Says why no copy of the old text can be kept while the file is written in place,
    // and asks whether to write it all the same.
    bool writeWithoutCopy() const;
    // Asks whether the name on disk, no longer the file read, may be written over;
    // the question says what is there now.
    bool overwriteChangedFile(const platform::OnDisk& now) const;
};

}  // namespace doc
