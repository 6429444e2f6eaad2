#include "app/chooser.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <vector>

#include "platform/ascii_case.h"
#include "platform/dos_files.h"
#include "platform/key_words.h"
#include "screen/key_reader.h"
#include "screen/text_writers.h"
#include "screen/windows.h"

ChooserEntry chooserEntries[kChooserEntries];
int16_t chooserCount = 0;
char chooserDirectory[130] = "";
const char* chooserPattern = nullptr;
char chooserResult[132] = "";
char chooserSearch[15] = "              ";
int16_t chooserSearchLength = 0;
std::string chooserLongNames[kChooserEntries];

ChooserList chooserList;

namespace {

constexpr size_t kSearchWidth = 14;
constexpr size_t kNameField = sizeof(ChooserEntry::name) - 1;  // 12 characters

// Whether name begins with the first length characters typed, letters in either case.
bool startsWithTyped(const char* name, size_t length) {
    return platform::beginsWithIgnoringAsciiCase(name, std::string_view(chooserSearch, length));
}

// The name an entry stands for, whole even when its record holds it cut.
const char* fullName(int index) {
    const std::string& longName = chooserLongNames[index];
    return longName.empty() ? chooserEntries[index].name : longName.c_str();
}

void clearSearch() {
    std::memset(chooserSearch, ' ', kSearchWidth);
    chooserSearch[kSearchWidth] = '\0';
    chooserSearchLength = 0;
}

struct Found {
    std::string name;
    uint8_t attribute;
};

// Every entry of one search that accept lets through.
template <class Accept>
void collect(const std::string& pattern, std::vector<Found>& out, Accept accept) {
    platform::DirectorySearch search;
    platform::FoundEntry e;
    for (bool ok = search.findFirst(pattern, platform::kAttrDirectory, e); ok;
         ok = search.findNext(e)) {
        if (accept(e)) out.push_back({e.name, e.attribute});
    }
}

const char* const kProgramPatterns[] = {"*.COM", "*.EXE", "*.BAT"};

bool isProgramName(const std::string& name) {
    for (const char* p : kProgramPatterns)
        if (platform::wildcardMatch(p, name)) return true;
    return false;
}

// The directory to show, with its trailing "\"; false when it does not fit.
bool setChooserDirectory(std::string dir) {
    if (dir.empty() || dir.back() != '\\') dir += '\\';
    if (dir.size() >= sizeof chooserDirectory) return false;
    std::memcpy(chooserDirectory, dir.c_str(), dir.size() + 1);
    return true;
}

// A drive's current directory, or its root when that path is too long to show.
void showDriveDirectory(char drive) {
    if (!setChooserDirectory(platform::currentDirectory(drive)))
        setChooserDirectory(std::string{drive, ':', '\\'});
}

// A drive can be entered when its current directory can be listed. Letters with
// nothing mapped behind them, A: and B: among them, cannot.
bool driveReady(char drive) {
    return !platform::driveRoot(drive).empty() &&
           platform::canReadDirectory(platform::currentDirectory(drive));
}

void showNotReadDrive(char drive) {
    SavedWindow w = openWindow(halfColumns - 10, halfRows - 2, halfColumns + 10, halfRows + 1, 14,
                               4, doubleFrame, 1);
    gotoXY(1, 1);
    writeFormatted(" Not Read Drive %c: ", drive);
    waitForAnyKey();
    closeWindow(w);
}

void appendDriveEntries() {
    const int drives = platform::logicalDriveCount();
    for (int n = 0; n < drives && chooserCount < kChooserEntries; ++n) {
        ChooserEntry& e = chooserEntries[chooserCount];
        std::snprintf(e.name, sizeof e.name, "[ %c: ]", 'A' + n);
        e.attribute = kChooserDrive;
        chooserLongNames[chooserCount].clear();
        ++chooserCount;
    }
}

}  // namespace

// ---- the list ------------------------------------------------------------------------

void ChooserList::formatItem(const void* item, char* buffer) {
    const auto* e = static_cast<const ChooserEntry*>(item);
    std::snprintf(buffer, 256, " %-12s ", e ? e->name : "");
}

const void* ChooserList::itemAt(int32_t index) {
    return &chooserEntries[index];
}

namespace {
// What the type-ahead search takes: lower-case letters, the space to '9' (digits
// and the punctuation of file names among them) and the underscore.
bool isSearchKey(int16_t key) {
    return (key >= 'a' && key <= 'z') || (key >= keys::kCharSpace && key <= '9') || key == '_';
}
}  // namespace

int16_t ChooserList::translateKey(int16_t key) {
    if (key == keys::kCharEnter) {
        clearSearch();
        return keys::kCharEnter;
    }
    if (key == keys::kCharBackspace) {
        if (chooserSearchLength == 0) return key;
        chooserSearch[--chooserSearchLength] = ' ';
    } else if (isSearchKey(key)) {
        if (chooserSearchLength == static_cast<int16_t>(kSearchWidth)) return key;
        chooserSearch[chooserSearchLength++] = static_cast<char>(key);
        if (findTypedName()) key = kListMoved;
    }
    // On the row below the list: the window's bottom frame when the list fills it.
    putTextInWindow(0, static_cast<int16_t>(pageRows()), chooserSearch);
    return key;
}

bool ChooserList::findTypedName() {
    // The prefix ends at the first space typed.
    size_t length = 0;
    while (length < static_cast<size_t>(chooserSearchLength) && chooserSearch[length] != ' ')
        ++length;
    for (int i = 0; i < count(); ++i) {
        if (!startsWithTyped(fullName(i), length)) continue;
        showAtTop(i);
        return true;
    }
    return false;
}

// ---- reading a directory -------------------------------------------------------------

void readChooserDirectory(const char* directory) {
    chooserCount = 0;
    const std::string dir = directory;
    const char* pattern = chooserPattern ? chooserPattern : "*.*";
    std::vector<Found> found;
    if (std::strcmp(pattern, kProgramFiles) == 0) {
        collect(dir + "*.*", found,
                [](const platform::FoundEntry& e) { return e.attribute == kChooserDirectory; });
        for (const char* p : kProgramPatterns)
            collect(dir + p, found, [](const platform::FoundEntry&) { return true; });
        // On Linux a program need not be called .COM, .EXE or .BAT.
        collect(dir + "*.*", found, [](const platform::FoundEntry& e) {
            return e.attribute != kChooserDirectory && e.executable && !isProgramName(e.name);
        });
    } else {
        collect(dir + pattern, found, [](const platform::FoundEntry&) { return true; });
    }

    for (Found& f : found) {
        const bool isDir = f.attribute & kChooserDirectory;
        for (char& c : f.name) c = isDir ? platform::asciiUpper(c) : platform::asciiLower(c);
    }
    std::sort(found.begin(), found.end(),
              [](const Found& a, const Found& b) { return a.name < b.name; });
    // The drive entries must stay, so that the user can always leave.
    const auto room = static_cast<size_t>(kChooserEntries - platform::logicalDriveCount());
    if (found.size() > room) found.resize(room);

    for (const Found& f : found) {
        ChooserEntry& e = chooserEntries[chooserCount];
        std::string& longName = chooserLongNames[chooserCount];
        if (f.name.size() > kNameField) {
            std::snprintf(e.name, sizeof e.name, "%.11s~", f.name.c_str());
            longName = f.name;
        } else {
            std::memcpy(e.name, f.name.c_str(), f.name.size() + 1);
            longName.clear();
        }
        e.attribute = f.attribute;
        ++chooserCount;
    }
}

// ---- the dialog ----------------------------------------------------------------------

namespace {

struct ChooserColours {
    Attribute window, title, normal, bar;
};

// Shows the list of the current directory in a window sized to it; the entry
// chosen (1-based), or 0 after Esc.
int32_t runChooserWindow(const ChooserColours& colours) {
    auto width = static_cast<int16_t>(std::strlen(chooserDirectory) + 4);
    width = std::clamp<int16_t>(width, 14, static_cast<int16_t>(screenColumns - 2));
    const int16_t height = std::min<int16_t>(chooserCount, static_cast<int16_t>(screenRows - 4));
    SavedWindow window =
        openWindow(halfColumns - width / 2, 2, halfColumns + width / 2 + 1, height + 2,
                   foregroundOf(colours.window), backgroundOf(colours.window), doubleFrame, 1);
    drawWindowTitle(window, chooserDirectory, foregroundOf(colours.title),
                    backgroundOf(colours.title));
    const int16_t left = (width - 14) / 2 + 1;
    chooserList.setup(left, 1, left + 13, height - 1, chooserEntries, sizeof(ChooserEntry),
                      chooserCount);
    chooserList.showAtTop(0);
    chooserList.setColours(colours.bar, colours.normal);
    const int32_t chosen = chooserList.run(0);
    closeWindow(window);
    return chosen;
}

// A drive entry: its current directory when it can be read, else a message and
// the same drive as before.
void enterDrive(char letter, char& drive) {
    if (driveReady(letter))
        drive = letter;
    else
        showNotReadDrive(letter);
    showDriveDirectory(drive);
}

// A directory entry: ".." goes up, "." stays, any other goes down into it.
void enterDirectory(const std::string& name) {
    if (name == ".") return;
    std::string dir = chooserDirectory;
    if (name == "..") {
        dir.pop_back();
        const size_t cut = dir.rfind('\\');
        if (cut != std::string::npos) setChooserDirectory(dir.substr(0, cut + 1));
    } else {
        // A path too long for the field is not entered.
        setChooserDirectory(dir + name);
    }
}

// A file entry: its full name into chooserResult; false when it does not fit.
bool takeFile(const std::string& name) {
    const std::string result = chooserDirectory + name;
    if (result.size() >= sizeof chooserResult) return false;
    std::memcpy(chooserResult, result.c_str(), result.size() + 1);
    return true;
}

}  // namespace

const char* chooseFile(const char* pattern, Attribute windowColour, Attribute titleColour,
                       Attribute normalColour, Attribute barColour) {
    chooserPattern = pattern;
    const ChooserColours colours{windowColour, titleColour, normalColour, barColour};
    // The chooser's own drive; the program's current drive never changes.
    char drive = platform::currentDrive();
    showDriveDirectory(drive);

    for (;;) {
        readChooserDirectory(chooserDirectory);
        appendDriveEntries();
        const int32_t chosen = runChooserWindow(colours);
        if (chosen == 0) return nullptr;
        const int index = chosen - 1;
        const ChooserEntry& entry = chooserEntries[index];
        if (entry.attribute == kChooserDrive) {
            enterDrive(entry.name[2], drive);
        } else if (entry.attribute & kChooserDirectory) {
            enterDirectory(fullName(index));
        } else if (takeFile(fullName(index))) {
            return chooserResult;
        }
        // Otherwise (a file whose full path does not fit) the same list again.
    }
}

void resetChooser() {
    chooserCount = 0;
    chooserDirectory[0] = '\0';
    chooserPattern = nullptr;
    chooserResult[0] = '\0';
    clearSearch();
    for (std::string& s : chooserLongNames) s.clear();
}
