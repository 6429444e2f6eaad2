// The file pick list: a centred list of every file in the fileTable, from which the
// user picks the file to edit; F3 adds a file from disk first.
#pragma once

#include <cstdint>

#include "doc/file_table.h"
#include "screen/windows.h"
#include "widgets/menu_list.h"

namespace app {

constexpr int kPickNameSize = 80;

// Rows " %-*s " over 80-byte records; keys pass unchanged.
class FilePickList : public widgets::RecordList {
  public:
    void formatItem(const void* item, char* buffer) override;
    int16_t translateKey(int16_t key) override;
    const void* itemAt(int32_t index) override;

    // The bar on entry index (0-based): the entry that Enter picks next, and where
    // the list opens the next time.
    void putBarOn(int32_t index);
    // The position brought into the list as it is set up now.
    void keepPositionInList();

    // The records shown, refreshed from the fileTable names each time the list opens.
    char names[doc::kFileTableSize][kPickNameSize] = {};
    // Held here rather than on the stack, so that a reset can close it after the
    // program was ended from inside the list (Alt-X).
    screen::SavedWindow window = nullptr;

  private:
    // The text itemAt gives out, valid until its next call.
    char itemText_[kPickNameSize] = {};
};

// The one pick list: its position survives from one pick to the next.
FilePickList& filePickList();

// The chosen entry numbered from 1, or 0 for Esc. A file added through F3 is the
// one chosen.
int16_t pickFile();
// What the file chooser gave for a file to add.
struct AddedFile {
    enum Outcome : uint8_t {
        kTableFull,  // the box said so; the chooser did not open
        kNothing,    // Esc in the chooser, or a file that could not be added
        kAdded,      // a file not listed before, added at the end
        kListed,     // listed already (under this or another name): the bar is on it
    } outcome;
    int entry;  // 0-based, for kAdded and kListed; -1 otherwise
};
// F3 in the pick list and " New File " in the main menu: the file chooser under
// its own help page, then the chosen file added to the fileTable, or the pick
// list's bar put on its entry when it is listed already. With the table full a
// box says so and no chooser opens.
AddedFile addFileThroughChooser();

// The F3 binding while the list runs: the file chooser, the file added (or the bar
// put on its entry when the file is listed already), then an Enter queued so that
// the list ends at once. With the table full a box says so and the list stays. A
// key read by a window over the list (the chooser itself, help, the questions at
// the end) is no F3 of the list's: nothing happens.
void addNewFile();
// The list back at its first item and its window closed (tests start here).
void resetFilePickList();

}  // namespace app
