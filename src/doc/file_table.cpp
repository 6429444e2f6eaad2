#include "doc/file_table.h"

#include <cstring>
#include <new>
#include <string>
#include <string_view>
#include <unordered_map>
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
// lines, in their order, as indices (-1: no line).
struct ScannedLines {
    int32_t keywordLine[kKeywordCount] = {-1, -1, -1, -1, -1, -1};
    std::vector<int32_t> includeLines;
};

// Reads the file's lines once, whatever the number of keywords.
ScannedLines scanLines(const EditFile& file, bool keywords) {
    ScannedLines found;
    int keywordsLeft = keywords ? kKeywordCount : 0;
    for (int32_t i = 0; i < file.count(); ++i) {
        const char* line = file.lines()[i];
        if (line[0] == ';') continue;  // a commented line names nothing
        if (platform::beginsWithIgnoringAsciiCase(line, "include")) found.includeLines.push_back(i);
        if (keywordsLeft == 0) continue;
        for (int k = 0; k < kKeywordCount; ++k) {
            if (found.keywordLine[k] >= 0 || !beginsWith(line, kFileKeywords[k])) continue;
            found.keywordLine[k] = i;
            --keywordsLeft;
        }
    }
    return found;
}

// Offers each name to the table, and tells the report how it fared.
class NameOffer {
  public:
    explicit NameOffer(std::vector<GatheredName>* report) : report_(report) {}
    void offer(char* name, GatheredName::Source source, int32_t line, const char* keyword) {
        int listedAs = -1;
        const AddOutcome outcome = offerFile(name, &listedAs);
        if (report_) report_->push_back({source, line, keyword, name, outcome, listedAs});
    }
    // The value of line i of the file, offered.
    void offerLine(const EditFile& file, int32_t i, GatheredName::Source source,
                   const char* keyword) {
        if (char name[kLineValueSize]; lineValue(file.lines()[i], name, sizeof name))
            offer(name, source, i, keyword);
    }

  private:
    std::vector<GatheredName>* report_;
};

// While the set-up's files are gathered nothing on disk is made, renamed or removed:
// each name is looked up once however often the set-up names it, found or not, each
// listed file's identity is worked out once, not again for every name looked up
// after it, and each folder is listed and resolved once. The first one made holds
// for both.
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
    // The identity of a name looked up, as it stands now.
    static platform::FileIdentity identityOfName(const char* name) {
        if (!active) return platform::fileIdentity(name);
        auto [it, added] = active->names_.try_emplace(name);
        if (added) it->second.identity = platform::fileIdentity(name);
        return it->second.identity;
    }
    // Whether the name is an existing regular file, through test.
    static bool isRegularFile(const char* name, RegularFileTest test) {
        if (!active) return test(name);
        auto [it, added] = active->names_.try_emplace(name);
        if (!it->second.regularKnown) {
            it->second.regular = test(name);
            it->second.regularKnown = true;
        }
        return it->second.regular;
    }

  private:
    struct NameSeen {
        platform::FileIdentity identity;  // host "" until worked out, or for no file
        bool regularKnown = false;
        bool regular = false;
    };
    static Gathering* active;
    const bool owner_;
    const platform::FolderNameCache folders_;
    std::vector<std::pair<std::string, platform::FileIdentity>> identities_;
    std::unordered_map<std::string, NameSeen> names_;
};

Gathering* Gathering::active = nullptr;

RegularFileTest regularFile = platform::isRegularFile;

// A name the program holds as a constant, offered as a copy.
void offerNamed(NameOffer& offer, const char* name, GatheredName::Source source) {
    char copy[kLineValueSize];
    if (std::strlen(name) >= sizeof copy) return;
    std::strcpy(copy, name);
    offer.offer(copy, source, -1, "");
}

void offerGoldEdFiles(NameOffer& offer, const char* goldEdPath);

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
            wanted = Gathering::identityOfName(name);
            identified = true;
        }
        if (platform::sameFile(Gathering::identityOf(i), wanted)) return i;
    }
    return -1;
}

void setRegularFileTest(RegularFileTest test) {
    regularFile = test ? test : platform::isRegularFile;
}

namespace {

AddOutcome fillEntryWhy(EditFile* entry, char* name, int* listedAs) {
    if (listedAs) *listedAs = -1;
    platform::asciiUpperInPlace(name);
    if (std::strlen(name) >= sizeof entry->fileName) return AddOutcome::kTooLong;
    if (const int listed = findEntry(name); listed >= 0) {
        if (listedAs) *listedAs = listed;
        return AddOutcome::kListed;
    }
    if (!Gathering::isRegularFile(name, regularFile)) return AddOutcome::kMissing;
    // The table is a fixed block: a file beyond it is refused.
    if (!entry) return AddOutcome::kTableFull;
    std::strcpy(entry->fileName, name);
    entry->notLoaded = 1;
    return AddOutcome::kAdded;
}

}  // namespace

int fillEntry(EditFile& entry, char* name) {
    return fillEntryWhy(&entry, name, nullptr) == AddOutcome::kAdded ? 1 : 0;
}

AddOutcome offerFile(char* name, int* listedAs) {
    EditFile* next = fileCount < kFileTableSize ? fileTable[fileCount] : nullptr;
    const AddOutcome outcome = fillEntryWhy(next, name, listedAs);
    if (outcome == AddOutcome::kAdded) ++fileCount;
    return outcome;
}

int addFile(char* name) {
    return offerFile(name) == AddOutcome::kAdded ? 1 : 0;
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
    NameOffer offer(nullptr);
    const EditFile& file = *fileTable[entry];
    for (const int32_t i : scanLines(file, false).includeLines)
        offer.offerLine(file, i, GatheredName::Source::kInclude, "include");
}

void gatherFiles(const char* goldEdPath, std::vector<GatheredName>* report) {
    // Every name is looked up with its folder read once, however many names it holds.
    const Gathering gathering;
    NameOffer offer(report);
    for (const char* name : kCompanionFiles)
        offerNamed(offer, name, GatheredName::Source::kCompanion);
    if (fileCount > 0 && fileTable[0] && !fileTable[0]->notLoaded) {
        // T-MAIL.CTL is read once for the keywords and the include lines together;
        // the files are added in the order the keywords are listed, then GoldEd's,
        // then the included ones.
        const EditFile& main = *fileTable[0];
        const ScannedLines found = scanLines(main, true);
        for (int k = 0; k < kKeywordCount; ++k)
            if (found.keywordLine[k] >= 0)
                offer.offerLine(main, found.keywordLine[k], GatheredName::Source::kKeyword,
                                kFileKeywords[k]);
        offerGoldEdFiles(offer, goldEdPath);
        for (const int32_t i : found.includeLines)
            offer.offerLine(main, i, GatheredName::Source::kInclude, "include");
        return;
    }
    offerGoldEdFiles(offer, goldEdPath);
}

void addGoldEdFiles(const char* goldEdPath) {
    NameOffer offer(nullptr);
    offerGoldEdFiles(offer, goldEdPath);
}

namespace {

void offerGoldEdFiles(NameOffer& offer, const char* goldEdPath) {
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
        offer.offer(copy, GatheredName::Source::kGoldEd, -1, "");
    }
}

}  // namespace

}  // namespace doc
