// The file and program chooser: one directory as a sorted list with its path on
// the frame, then an entry per drive; the user walks the directories, types the
// start of a name to find it, and picks a file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "screen/screen_model.h"
#include "widgets/menu_list.h"

namespace app {

// One row of the chooser, 14 bytes as the list steps through them.
struct ChooserEntry {
    // NUL-terminated: a directory in upper case, a file in lower case, or "[ A: ]"
    // for a drive. A name longer than 12 characters is held cut to its first 11
    // and a "~"; the chooser's longNames keeps it whole.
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

// The longest full name the chooser gives back, with room for its NUL: a file whose
// directory and name together are longer is not chosen.
constexpr size_t kChosenNameSize = 132;

class Chooser;

// The list over the chooser's entries, with the type-ahead search.
class ChooserList : public widgets::RecordList {
  public:
    explicit ChooserList(Chooser& chooser) : chooser_(chooser) {}

    void formatItem(const void* item, char* buffer) override;
    int16_t translateKey(int16_t key) override;
    const void* itemAt(int32_t index) override;

  private:
    // Puts the bar on the first name that begins with the typed text; false when
    // none does.
    bool findTypedName();

    Chooser& chooser_;
};

// The colours of the dialog as Attributes (callers pass the Menu slots 2-5).
struct ChooserColours {
    screen::Attribute window, title, normal, bar;
};

// The chooser and what it keeps from one use to the next: the entries of the
// directory shown, the typed text and the list over them.
class Chooser {
  public:
    Chooser();
    Chooser(const Chooser&) = delete;
    Chooser& operator=(const Chooser&) = delete;

    // Fills entries and count for path, a directory ending in "\", with what pattern
    // asks for (kProgramFiles, or a wildcard pattern; null is "*.*"), sorted by name
    // byte by byte. A directory that cannot be read gives no entries. Room is left
    // for the drive entries: when the directory holds more, the last names in sorted
    // order are dropped.
    void readDirectory(const char* path, const char* pattern);
    // The dialog itself, starting in the current directory of the current drive.
    // The chosen file's full name, or nothing after Esc.
    std::optional<std::string> choose(const char* pattern, const ChooserColours& colours);
    // Empties the entries and the typed text.
    void reset();
    // The name entry index stands for, whole even when its record holds it cut.
    const char* fullName(int index) const;

    ChooserEntry entries[kChooserEntries];
    int16_t count = 0;
    // The directory shown, with drive letter and trailing "\" (C:\UTIL\).
    char directory[130] = "";
    // What the user has typed: 14 characters padded with spaces, and how many count.
    // Kept from one use of the chooser to the next; Enter clears it.
    char search[15];
    int16_t searchLength = 0;
    // The whole name of entry i when it is longer than the 12 characters its record
    // holds; empty otherwise.
    std::string longNames[kChooserEntries];
    ChooserList list{*this};

  private:
    void clearSearch();
    bool setDirectory(std::string dir);
    void showDriveDirectory(char drive);
    void appendDriveEntries();
    int32_t runWindow(const ChooserColours& colours);
    void enterDrive(char letter, char& drive);
    void enterDirectory(const std::string& name);

    friend class ChooserList;
};

// The program's one chooser: the main menu and the pick list share it, and with it
// the text typed last.
Chooser& chooser();

// The program's chooser, run with these colours.
std::optional<std::string> chooseFile(const char* pattern, screen::Attribute windowColour,
                                      screen::Attribute titleColour, screen::Attribute normalColour,
                                      screen::Attribute barColour);

// Empties the entries and the typed text of the program's chooser (tests start here).
void resetChooser();

}  // namespace app
