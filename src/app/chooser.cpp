#include "app/chooser.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <vector>

#include "app/program_state.h"
#include "platform/ascii_case.h"
#include "platform/dos_files.h"
#include "platform/key_words.h"
#include "screen/key_reader.h"
#include "screen/text_writers.h"
#include "screen/windows.h"

namespace app {

using widgets::kListMoved;

using screen::Attribute;
using screen::backgroundOf;
using screen::closeWindow;
using screen::doubleFrame;
using screen::drawWindowTitle;
using screen::foregroundOf;
using screen::gotoXY;
using screen::halfColumns;
using screen::halfRows;
using screen::openWindow;
using screen::putTextInWindow;
using screen::SavedWindow;
using screen::screenColumns;
using screen::screenRows;
using screen::waitForAnyKey;
using screen::writeFormatted;

namespace {

// A run has one chooser, open over the one screen at a time. Reset by resetChooser,
// as every run of the program starts with it.
Chooser& theChooser = programState.chooser;

constexpr size_t kSearchWidth = 14;
constexpr size_t kNameField = sizeof(ChooserEntry::name) - 1;  // 12 characters

// Whether name begins with the first length characters of typed, letters in either case.
bool startsWithTyped(const char* name, const char* typed, size_t length) {
    return platform::beginsWithIgnoringAsciiCase(name, std::string_view(typed, length));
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

}  // namespace

Chooser& chooser() {
    return theChooser;
}

Chooser::Chooser() {
    clearSearch();
}

const char* Chooser::fullName(int index) const {
    const std::string& longName = longNames[index];
    return longName.empty() ? entries[index].name : longName.c_str();
}

void Chooser::clearSearch() {
    std::memset(search, ' ', kSearchWidth);
    search[kSearchWidth] = '\0';
    searchLength = 0;
}

// The directory to show, with its trailing "\"; false when it does not fit.
bool Chooser::setDirectory(std::string dir) {
    if (dir.empty() || dir.back() != '\\') dir += '\\';
    if (dir.size() >= sizeof directory) return false;
    std::memcpy(directory, dir.c_str(), dir.size() + 1);
    return true;
}

// A drive's current directory, or its root when that path is too long to show.
void Chooser::showDriveDirectory(char drive) {
    if (!setDirectory(platform::currentDirectory(drive)))
        setDirectory(std::string{drive, ':', '\\'});
}

void Chooser::appendDriveEntries() {
    const int drives = platform::logicalDriveCount();
    for (int n = 0; n < drives && count < kChooserEntries; ++n) {
        ChooserEntry& e = entries[count];
        std::snprintf(e.name, sizeof e.name, "[ %c: ]", 'A' + n);
        e.attribute = kChooserDrive;
        longNames[count].clear();
        ++count;
    }
}

// ---- the list ------------------------------------------------------------------------

void ChooserList::formatItem(const void* item, char* buffer) {
    const auto* e = static_cast<const ChooserEntry*>(item);
    std::snprintf(buffer, 256, " %-12s ", e ? e->name : "");
}

const void* ChooserList::itemAt(int32_t index) {
    return &chooser_.entries[index];
}

namespace {
// What the type-ahead search takes: lower-case letters, the space to '9' (digits
// and the punctuation of file names among them) and the underscore.
bool isSearchKey(int16_t key) {
    return (key >= 'a' && key <= 'z') || (key >= keys::kCharSpace && key <= '9') || key == '_';
}
}  // namespace

int16_t ChooserList::translateKey(int16_t key) {
    Chooser& c = chooser_;
    if (key == keys::kCharEnter) {
        c.clearSearch();
        return keys::kCharEnter;
    }
    if (key == keys::kCharBackspace) {
        if (c.searchLength == 0) return key;
        c.search[--c.searchLength] = ' ';
    } else if (isSearchKey(key)) {
        if (c.searchLength == static_cast<int16_t>(kSearchWidth)) return key;
        c.search[c.searchLength++] = static_cast<char>(key);
        if (findTypedName()) key = kListMoved;
    }
    // On the row below the list: the window's bottom frame when the list fills it.
    putTextInWindow(0, static_cast<int16_t>(pageRows()), c.search);
    return key;
}

bool ChooserList::findTypedName() {
    // The prefix ends at the first space typed.
    const Chooser& c = chooser_;
    size_t length = 0;
    while (length < static_cast<size_t>(c.searchLength) && c.search[length] != ' ') ++length;
    for (int i = 0; i < count(); ++i) {
        if (!startsWithTyped(c.fullName(i), c.search, length)) continue;
        showAtTop(i);
        return true;
    }
    return false;
}

// ---- reading a directory -------------------------------------------------------------

void Chooser::readDirectory(const char* path, const char* pattern) {
    count = 0;
    const std::string dir = path;
    if (!pattern) pattern = "*.*";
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
        ChooserEntry& e = entries[count];
        std::string& longName = longNames[count];
        if (f.name.size() > kNameField) {
            std::snprintf(e.name, sizeof e.name, "%.11s~", f.name.c_str());
            longName = f.name;
        } else {
            std::memcpy(e.name, f.name.c_str(), f.name.size() + 1);
            longName.clear();
        }
        e.attribute = f.attribute;
        ++count;
    }
}

// ---- the dialog ----------------------------------------------------------------------

// Shows the list of the current directory in a window sized to it; the entry
// chosen (1-based), or 0 after Esc.
int32_t Chooser::runWindow(const ChooserColours& colours) {
    auto width = static_cast<int16_t>(std::strlen(directory) + 4);
    width = std::clamp<int16_t>(width, 14, static_cast<int16_t>(screenColumns - 2));
    const int16_t height = std::min<int16_t>(count, static_cast<int16_t>(screenRows - 4));
    SavedWindow window =
        openWindow(halfColumns - width / 2, 2, halfColumns + width / 2 + 1, height + 2,
                   foregroundOf(colours.window), backgroundOf(colours.window), doubleFrame, 1);
    drawWindowTitle(window, directory, foregroundOf(colours.title), backgroundOf(colours.title));
    const int16_t left = (width - 14) / 2 + 1;
    list.setup(left, 1, left + 13, height - 1, entries, sizeof(ChooserEntry), count);
    list.showAtTop(0);
    list.setColours(colours.bar, colours.normal);
    const int32_t chosen = list.run(0);
    closeWindow(window);
    return chosen;
}

// A drive entry: its current directory when it can be read, else a message and
// the same drive as before.
void Chooser::enterDrive(char letter, char& drive) {
    if (driveReady(letter))
        drive = letter;
    else
        showNotReadDrive(letter);
    showDriveDirectory(drive);
}

// A directory entry: ".." goes up, "." stays, any other goes down into it.
void Chooser::enterDirectory(const std::string& name) {
    if (name == ".") return;
    std::string dir = directory;
    if (name == "..") {
        dir.pop_back();
        const size_t cut = dir.rfind('\\');
        if (cut != std::string::npos) setDirectory(dir.substr(0, cut + 1));
    } else {
        // A path too long for the field is not entered.
        setDirectory(dir + name);
    }
}

std::optional<std::string> Chooser::choose(const char* pattern, const ChooserColours& colours) {
    // The chooser's own drive; the program's current drive never changes.
    char drive = platform::currentDrive();
    showDriveDirectory(drive);

    for (;;) {
        readDirectory(directory, pattern);
        appendDriveEntries();
        const int32_t chosen = runWindow(colours);
        if (chosen == 0) return std::nullopt;
        const int index = chosen - 1;
        const ChooserEntry& entry = entries[index];
        if (entry.attribute == kChooserDrive) {
            enterDrive(entry.name[2], drive);
        } else if (entry.attribute & kChooserDirectory) {
            enterDirectory(fullName(index));
        } else {
            std::string file = std::string(directory) + fullName(index);
            if (file.size() < kChosenNameSize) return file;
            // A file whose full path does not fit: the same list again.
        }
    }
}

void Chooser::reset() {
    count = 0;
    directory[0] = '\0';
    clearSearch();
    for (std::string& s : longNames) s.clear();
}

std::optional<std::string> chooseFile(const char* pattern, Attribute windowColour,
                                      Attribute titleColour, Attribute normalColour,
                                      Attribute barColour) {
    return theChooser.choose(pattern, {windowColour, titleColour, normalColour, barColour});
}

void resetChooser() {
    theChooser.reset();
}

}  // namespace app
