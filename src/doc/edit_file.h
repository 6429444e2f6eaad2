// One editable file as the editor shows it: a Document (its lines, history,
// journal and identity) that is also a MenuList of its lines, with the windows and
// questions around loading and saving it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "doc/document.h"
#include "widgets/menu_list.h"

namespace doc {

class EditFile : public widgets::MenuList, public Document, private DocumentObserver {
  public:
    // The pane's rectangle (1, 1, screenColumns - 2, screenRows - 4), nothing loaded.
    // Pre: the screen geometry is set.
    EditFile();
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
    // the same colours says at once that it will not be saved. A journal left by an
    // earlier run is offered back.
    int loadLines();
    // 1 when the lines are in memory, after loading them if needed; otherwise 0
    // after the " Error Open File " box.
    int ensureLoaded();
    // Every line the reader gives, without a window or a word (tests and fuzzing feed
    // it bytes from memory). 1 on success; 0 when memory ran out, with nothing held.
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
    // Called once a command is done: its changes make one step of undo; a note about
    // the journal that came up during the command is shown now.
    void commandDone();

    // ---- fields, after those of MenuList and Document --------------------------------
    // The last save question about a file changed on disk was answered No.
    uint8_t overwriteDeclined = 0;

  private:
    // The list shows as many lines as the document holds.
    void linesChanged(const LineChange& change) override;
    void showNote(const FileNote& note) const;
    void showOpenError(int error) const;
    // A box in the colours of " Error Open ", on rows 10-12; waits for a key.
    void showOpenBox(const std::string& message) const;
    // At load: a journal of this file left by an earlier run is offered back.
    void offerRecovery();
    // " NAME has unsaved changes from <when>. Restore them? (Y or N) ": true for Yes.
    bool askToRestore(int64_t when) const;
    // D at that question: the lines as they are against the lines Y would give.
    void showRecoveredChanges() const;
    // D at the save question: the file on disk against the lines.
    void showChangesSinceRead() const;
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
