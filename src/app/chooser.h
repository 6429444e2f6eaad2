// The file and program chooser: one directory as a sorted list with its path on
// the frame, then an entry per drive; the user walks the directories, types the
// start of a name to find it, and picks a file.
#pragma once

#include <cstdint>
#include <string>

#include "screen/screen_model.h"
#include "widgets/menu_list.h"

// One row of the chooser, 14 bytes as the list steps through them.
struct ChooserEntry {
    // NUL-terminated: a directory in upper case, a file in lower case, or "[ A: ]"
    // for a drive. A name longer than 12 characters is held cut to its first 11
    // and a "~"; chooserLongNames keeps it whole.
    char name[13];
    // DOS attribute: kChooserDirectory for a directory, kChooserDrive for a drive.
    uint8_t attribute;
};
static_assert(sizeof(ChooserEntry) == 14);

constexpr int kChooserEntries = 500;
constexpr uint8_t kChooserDirectory = 16;
constexpr uint8_t kChooserDrive = 255;
// The tag that lists subdirectories and programs instead of a pattern's matches.
constexpr const char* kProgramFiles = "PROGRAMFILES";

extern ChooserEntry chooserEntries[kChooserEntries];
extern int16_t chooserCount;
// The directory shown, with drive letter and trailing "\" (C:\UTIL\).
extern char chooserDirectory[130];
extern const char* chooserPattern;
extern char chooserResult[132];
// What the user has typed: 14 characters padded with spaces, and how many count.
// Kept from one use of the chooser to the next; Enter clears it.
extern char chooserSearch[15];
extern int16_t chooserSearchLength;
// The whole name of entry i when it is longer than the 12 characters its record
// holds; empty otherwise.
extern std::string chooserLongNames[kChooserEntries];

// The list over chooserEntries, with the type-ahead search.
class ChooserList : public RecordList {
  public:
    void formatItem(const void* item, char* buffer) override;
    int16_t translateKey(int16_t key) override;
    const void* itemAt(int32_t index) override;

  private:
    // Puts the bar on the first name that begins with the typed text; false when
    // none does.
    bool findTypedName();
};

extern ChooserList chooserList;

// Fills chooserEntries and chooserCount for a directory ending in "\", with what
// chooserPattern asks for, sorted by name byte by byte. A directory that cannot be
// read gives no entries. Room is left for the drive entries: when the directory
// holds more, the last names in sorted order are dropped.
void readChooserDirectory(const char* directory);

// The dialog itself: colours as Attributes (callers pass the Menu slots 2-5).
// Returns chooserResult with the chosen file's full name, or null after Esc.
const char* chooseFile(const char* pattern, Attribute windowColour, Attribute titleColour,
                       Attribute normalColour, Attribute barColour);

// Empties the entries and the typed text (for tests).
void resetChooser();
