#include "doc/file_table.h"

#include <cstring>
#include <new>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "doc/file_question.h"
#include "doc/line_text.h"
#include "platform/ascii_case.h"
#include "platform/dos_drives.h"
#include "platform/dos_file_handles.h"
#include "platform/same_file.h"

namespace doc {

// Global because a run edits one set of files, which the pick list, the editor and
// the end all go through.
EditFile* fileTable[kFileTableSize] = {};
uint16_t fileCount = 0;

namespace {

const char* const kCompanionFiles[] = {"EVENTS.CTL", "TNC.CTL", "ANALOG.CTL"};
const char* const kFileKeywords[] = {"Modem",       "Freq_Dir", "Freq_Ndx",
                                     "Freq_Policy", "Security", "SubstList"};
constexpr int kKeywordCount = sizeof kFileKeywords / sizeof kFileKeywords[0];

// keyword at the start of line, compared case-sensitively over the keyword's length.
bool beginsWith(const char* line, const char* keyword) {
    while (*keyword)
        if (*line++ != *keyword++) return false;
    return true;
}

// What one reading of a file finds: the first line of each keyword and the include
// lines, in their order.
struct ScannedLines {
    const char* keywordLine[kKeywordCount] = {};
    std::vector<const char*> includeLines;
};

// Reads the file's lines once, whatever the number of keywords.
ScannedLines scanLines(const EditFile& file, bool keywords) {
    ScannedLines found;
    int keywordsLeft = keywords ? kKeywordCount : 0;
    for (int32_t i = 0; i < file.count(); ++i) {
        const char* line = file.lines()[i];
        if (line[0] == ';') continue;  // a commented line names nothing
        if (platform::beginsWithIgnoringAsciiCase(line, "include"))
            found.includeLines.push_back(line);
        if (keywordsLeft == 0) continue;
        for (int k = 0; k < kKeywordCount; ++k) {
            if (found.keywordLine[k] || !beginsWith(line, kFileKeywords[k])) continue;
            found.keywordLine[k] = line;
            --keywordsLeft;
        }
    }
    return found;
}

void addFilesOfIncludeLines(const std::vector<const char*>& lines) {
    for (const char* line : lines)
        if (char name[kLineValueSize]; lineValue(line, name, sizeof name)) addFile(name);
}

// While the set-up's files are gathered nothing on disk is made, renamed or removed:
// each listed file's identity is worked out once, not again for every name looked
// up after it, and each folder is listed once. The first one made holds for both.
class Gathering {
  public:
    Gathering() : owner_(active == nullptr) {
        if (owner_) active = this;
    }
    ~Gathering() {
        if (owner_) active = nullptr;
    }
    Gathering(const Gathering&) = delete;
    Gathering& operator=(const Gathering&) = delete;

    // The identity of the table's entry i, as its name stands now.
    static platform::FileIdentity identityOf(int i) {
        const char* name = fileTable[i]->fileName;
        if (!active) return platform::fileIdentity(name);
        auto& known = active->identities_;
        if (known.size() <= static_cast<size_t>(i)) known.resize(static_cast<size_t>(i) + 1);
        auto& [knownName, identity] = known[static_cast<size_t>(i)];
        if (knownName != name || identity.host.empty()) {
            knownName = name;
            identity = platform::fileIdentity(name);
        }
        return identity;
    }

  private:
    static Gathering* active;
    const bool owner_;
    const platform::FolderNameCache folders_;
    std::vector<std::pair<std::string, platform::FileIdentity>> identities_;
};

Gathering* Gathering::active = nullptr;

RegularFileTest regularFile = platform::isRegularFile;

// addFile on a copy, for names the program holds as constants.
void addFileNamed(const char* name) {
    char copy[kLineValueSize];
    if (std::strlen(name) >= sizeof copy) return;
    std::strcpy(copy, name);
    addFile(copy);
}

}  // namespace

int createFileTable(FileEntryMaker make) {
    releaseFileTable();
    for (EditFile*& entry : fileTable) {
        entry = make ? make() : new (std::nothrow) EditFile;
        if (!entry) {
            releaseFileTable();
            return 0;
        }
    }
    return 1;
}

void releaseFileTable() {
    for (EditFile*& entry : fileTable) {
        delete entry;
        entry = nullptr;
    }
    fileCount = 0;
}

int findEntry(const char* name) {
    platform::FileIdentity wanted;
    bool identified = false;
    for (int i = 0; i < fileCount; ++i) {
        if (std::strcmp(fileTable[i]->fileName, name) == 0) return i;
        if (!identified) {
            wanted = platform::fileIdentity(name);
            identified = true;
        }
        if (platform::sameFile(Gathering::identityOf(i), wanted)) return i;
    }
    return -1;
}

void setRegularFileTest(RegularFileTest test) {
    regularFile = test ? test : platform::isRegularFile;
}

int fillEntry(EditFile& entry, char* name) {
    platform::asciiUpperInPlace(name);
    if (std::strlen(name) >= sizeof entry.fileName) return 0;
    if (findEntry(name) >= 0) return 0;
    if (!regularFile(name)) return 0;
    std::strcpy(entry.fileName, name);
    entry.notLoaded = 1;
    return 1;
}

int addFile(char* name) {
    // The table is a fixed block: a file beyond it is refused like a listed one.
    if (fileCount >= kFileTableSize || !fileTable[fileCount]) return 0;
    if (!fillEntry(*fileTable[fileCount], name)) return 0;
    ++fileCount;
    return 1;
}

int fileTableFull() {
    return fileCount >= kFileTableSize ? 1 : 0;
}

void showFileTableFull() {
    const std::string text = " No room for more files (" + std::to_string(kFileTableSize) + ") ";
    showWideErrorBox(text.c_str());
}

int lineValue(const char* line, char* buffer, size_t size) {
    buffer[0] = '\0';
    const char* p = std::strchr(line, ' ');
    if (!p) return 0;
    while (*p == ' ') ++p;
    const size_t length = std::strcspn(p, " ;");
    // A name cut short would be another file's name.
    if (length == 0 || length >= size) return 0;
    std::memcpy(buffer, p, length);
    buffer[length] = '\0';
    return 1;
}

std::string keywordValue(const char* keyword) {
    if (!fileTable[0] || fileCount == 0 || fileTable[0]->notLoaded) return {};
    const EditFile& main = *fileTable[0];
    const size_t length = std::strlen(keyword);
    for (int32_t i = 0; i < main.count(); ++i) {
        const char* line = main.lines()[i];
        if (isCommented(line) || std::strncmp(line, keyword, length) != 0) continue;
        char value[kLineValueSize];
        return lineValue(line, value, sizeof value) ? value : std::string();
    }
    return {};
}

void addIncludeFiles(int entry) {
    if (entry < 0 || entry >= fileCount || !fileTable[entry] || fileTable[entry]->notLoaded) return;
    const Gathering gathering;
    addFilesOfIncludeLines(scanLines(*fileTable[entry], false).includeLines);
}

void gatherFiles(const char* goldEdPath) {
    // Every name is looked up with its folder read once, however many names it holds.
    const Gathering gathering;
    for (const char* name : kCompanionFiles) addFileNamed(name);
    if (fileCount > 0 && fileTable[0] && !fileTable[0]->notLoaded) {
        // T-MAIL.CTL is read once for the keywords and the include lines together;
        // the files are added in the order the keywords are listed, then GoldEd's,
        // then the included ones.
        const ScannedLines found = scanLines(*fileTable[0], true);
        for (const char* line : found.keywordLine)
            if (char name[kLineValueSize]; line && lineValue(line, name, sizeof name))
                addFile(name);
        addGoldEdFiles(goldEdPath);
        addFilesOfIncludeLines(found.includeLines);
        return;
    }
    addGoldEdFiles(goldEdPath);
}

void addGoldEdFiles(const char* goldEdPath) {
    // A folder name may hold spaces; only those around the path are padding.
    std::string_view folder = goldEdPath;
    while (!folder.empty() && folder.front() == ' ') folder.remove_prefix(1);
    while (!folder.empty() && folder.back() == ' ') folder.remove_suffix(1);
    const bool needsSeparator =
        !folder.empty() && std::string_view("\\/:").find(folder.back()) == std::string_view::npos;
    for (const char* name : kGoldEdFiles) {
        std::string path(folder);
        if (needsSeparator) path += '\\';
        path += name;
        if (path.size() >= kLineValueSize) continue;
        char copy[kLineValueSize];
        std::memcpy(copy, path.c_str(), path.size() + 1);
        addFile(copy);
    }
}

}  // namespace doc
