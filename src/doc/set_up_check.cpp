#include "doc/set_up_check.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <string_view>
#include <utility>

#include "doc/file_table.h"
#include "platform/ascii_case.h"
#include "platform/dos_drives.h"
#include "platform/dos_file_handles.h"
#include "platform/dos_text_mode.h"
#include "platform/same_file.h"

namespace doc {

namespace {

constexpr char kCtrlZ = '\x1A';

// The table of the files being edited, set aside while the check gathers on a table
// of its own, and put back whatever happens.
class OwnTable {
  public:
    OwnTable() : count_(fileCount) {
        std::copy(std::begin(fileTable), std::end(fileTable), saved_);
        std::fill(std::begin(fileTable), std::end(fileTable), nullptr);
        fileCount = 0;
    }
    ~OwnTable() {
        releaseFileTable();
        std::copy(std::begin(saved_), std::end(saved_), fileTable);
        fileCount = count_;
    }
    OwnTable(const OwnTable&) = delete;
    OwnTable& operator=(const OwnTable&) = delete;

  private:
    EditFile* saved_[kFileTableSize] = {};
    uint16_t count_;
};

// Findings kept with the order they are told in: by file, then by line.
class Findings {
  public:
    // The place of a file in the order, given the first time it is named.
    void add(const std::string& file, int32_t line, std::string text) {
        auto [it, added] = order_.try_emplace(file, static_cast<int>(order_.size()));
        found_.push_back({it->second, {file, line, std::move(text)}});
    }
    void addAll(const std::vector<Finding>& findings) {
        for (const Finding& f : findings) add(f.file, f.line, f.text);
    }
    void fileFirst(const std::string& file) {
        order_.try_emplace(file, static_cast<int>(order_.size()));
    }
    std::vector<Finding> sorted() {
        std::stable_sort(found_.begin(), found_.end(), [](const auto& a, const auto& b) {
            return a.first != b.first ? a.first < b.first : a.second.line < b.second.line;
        });
        std::vector<Finding> out;
        for (auto& [order, finding] : found_) out.push_back(std::move(finding));
        return out;
    }

  private:
    std::map<std::string, int> order_;
    std::vector<std::pair<int, Finding>> found_;
};

// The folder part of a DOS name ("C:\FIDO" of "C:\FIDO\X.CTL", "C:\" of "C:\X.CTL"),
// or "" for a name without one.
std::string folderOf(const std::string& name) {
    const size_t slash = name.find_last_of("\\/");
    if (slash == std::string::npos) return {};
    if (slash == 0 || (slash == 2 && name[1] == ':')) return name.substr(0, slash + 1);
    return name.substr(0, slash);
}

// Why a name names no regular file, after "KEYWORD names NAME".
std::string whyMissing(const std::string& name) {
    if (name.size() >= 2 && name[1] == ':' && platform::isAsciiLetter(name[0]) &&
        platform::driveRoot(name[0]).empty())
        return std::string(": drive ") + platform::asciiUpper(name[0]) +
               ": has no mapping (see MORVANTE_DRIVES)";
    const std::string folder = folderOf(name);
    if (!folder.empty() && !platform::isDirectory(folder))
        return ": the folder " + folder + " does not exist";
    if (platform::isDirectory(name)) return ", a folder, not a file";
    if (platform::fileExists(name)) return ", which is no regular file";
    return ", which does not exist";
}

// The first word of a line is the keyword itself, not a longer word beginning with it.
bool namesByKeyword(const char* line, const char* keyword) {
    const size_t n = std::strlen(keyword);
    return platform::beginsWithIgnoringAsciiCase(line, keyword) &&
           (line[n] == ' ' || line[n] == '\0');
}

void reportGathered(const std::vector<GatheredName>& report, Findings& found) {
    const std::string main = fileTable[0]->fileName;
    for (const GatheredName& g : report) {
        if (g.line < 0 || !namesByKeyword(fileTable[0]->lines()[g.line], g.keyword)) continue;
        const std::string names = std::string(g.keyword) + " names " + g.name;
        switch (g.outcome) {
            case AddOutcome::kAdded:
                break;
            case AddOutcome::kListed:
                if (g.listedAs >= 0 && g.name != fileTable[g.listedAs]->fileName)
                    found.add(main, g.line + 1,
                              names + ", which is " + fileTable[g.listedAs]->fileName +
                                  " under another name");
                break;
            case AddOutcome::kMissing:
                found.add(main, g.line + 1, names + whyMissing(g.name));
                break;
            case AddOutcome::kTooLong:
                found.add(main, g.line + 1, names + ", a name too long for the list");
                break;
            case AddOutcome::kTableFull:
                found.add(main, g.line + 1,
                          names + ": no room for more files (" + std::to_string(kFileTableSize) +
                              "), it is left out of the list");
                break;
        }
    }
}

// GoldEd's folder, when one is set and it is not there.
void checkGoldEdPath(const char* goldEdPath, Findings& found) {
    std::string path = goldEdPath;
    while (!path.empty() && path.back() == ' ') path.pop_back();
    while (!path.empty() && path.front() == ' ') path.erase(0, 1);
    if (path.empty() || platform::isDirectory(path)) return;
    found.add("MORVANTE.CFG", 0, "the GoldEd path " + path + " names no folder");
}

// A file's lines as its bytes give them to a reader of the set-up: up to a Ctrl-Z,
// CR LF or LF ending each, a NUL ending the line's text, a tab a blank.
std::vector<std::string> linesOfBytes(const std::string& bytes) {
    std::vector<std::string> lines;
    platform::TextReader reader;
    reader.openBytes(bytes);
    std::string_view line;
    while (reader.readPhysicalLine(line)) {
        std::string text(line.substr(0, line.find('\0')));
        std::replace(text.begin(), text.end(), '\t', ' ');
        lines.push_back(std::move(text));
    }
    return lines;
}

struct Reached {
    std::string name;
    platform::FileIdentity identity;
};

// Follows the include lines of a file, depth first: a file already on the way there
// closes a loop; a file not there is a finding unless the gathering told it already.
class IncludeWalk {
  public:
    IncludeWalk(Findings& found, std::vector<Reached>& visited)
        : found_(found), visited_(visited) {}

    void walk(const std::string& name, const platform::FileIdentity& id,
              const std::vector<std::string>& lines, bool gathered) {
        // Copies first: the name and identity may live in a list the walk adds to.
        path_.push_back({std::string(name), platform::FileIdentity(id)});
        const std::string self = path_.back().name;
        for (size_t i = 0; i < lines.size(); ++i) {
            const char* line = lines[i].c_str();
            if (line[0] == ';' || !platform::beginsWithIgnoringAsciiCase(line, "include")) continue;
            char value[kLineValueSize];
            if (!lineValue(line, value, sizeof value)) continue;
            platform::asciiUpperInPlace(value);
            follow(self, static_cast<int32_t>(i) + 1, value, gathered);
        }
        path_.pop_back();
    }

  private:
    void follow(const std::string& from, int32_t line, const std::string& name, bool gathered) {
        const platform::FileIdentity id = platform::fileIdentity(name);
        if (!id.exists || !platform::isRegularFile(name)) {
            if (!gathered) found_.add(from, line, "include names " + name + whyMissing(name));
            return;
        }
        for (const Reached& on : path_) {
            if (!platform::sameFile(on.identity, id)) continue;
            std::string loop;
            bool in = false;
            for (const Reached& r : path_) {
                in = in || platform::sameFile(r.identity, id);
                if (in) loop.append(r.name).append(" > ");
            }
            found_.add(from, line, "include " + name + " closes a loop: " + loop.append(name));
            return;
        }
        for (const Reached& r : visited_)
            if (platform::sameFile(r.identity, id)) return;
        visited_.push_back({name, id});
        std::string bytes;
        platform::readFileBytes(name, bytes);
        walk(name, id, linesOfBytes(bytes), false);
    }

    Findings& found_;
    std::vector<Reached>& visited_;
    std::vector<Reached> path_;
};

// Reads T-MAIL.CTL into entry 0 as the start opens it; false when it cannot.
bool loadMainFile() {
    char name[] = "T-MAIL.CTL";
    if (!createFileTable() || !fillEntry(*fileTable[0], name)) return false;
    fileCount = 1;
    platform::TextReader reader;
    return reader.openReadWrite(name) && fileTable[0]->readLines(reader);
}

}  // namespace

void checkFileBytes(const std::string& file, const std::string& bytes,
                    std::vector<Finding>& findings) {
    const size_t end = bytes.find(kCtrlZ);
    int32_t line = 1;
    size_t start = 0;
    const size_t textEnd = end == std::string::npos ? bytes.size() : end;
    while (start <= textEnd) {
        size_t stop = bytes.find('\n', start);
        if (stop == std::string::npos || stop > textEnd) stop = textEnd;
        size_t length = stop - start;
        if (length > 0 && bytes[start + length - 1] == '\r') --length;
        const std::string_view text(bytes.data() + start, length);
        if (const size_t nul = text.find('\0'); nul != std::string_view::npos)
            findings.push_back({file, line,
                                "NUL byte at column " + std::to_string(nul + 1) +
                                    ": the line ends there for the set-up's readers"});
        if (length > kLongestSetUpLine)
            findings.push_back({file, line,
                                "line of " + std::to_string(length) +
                                    " characters: the set-up's readers take at most " +
                                    std::to_string(kLongestSetUpLine)});
        if (stop == textEnd) break;
        start = stop + 1;
        ++line;
    }
    if (end != std::string::npos && end + 1 < bytes.size())
        findings.push_back({file, line,
                            "text after Ctrl-Z (" + std::to_string(bytes.size() - end - 1) +
                                " bytes): a Ctrl-Z ends the file for the set-up's readers"});
}

SetUpCheck checkSetUp(const char* goldEdPath) {
    SetUpCheck check;
    if (!platform::fileExists("t-mail.ctl")) {
        check.status = SetUpCheck::Status::kNoMainFile;
        return check;
    }
    const OwnTable own;
    if (!loadMainFile()) {
        check.status = SetUpCheck::Status::kMainFileUnreadable;
        return check;
    }
    std::vector<GatheredName> report;
    gatherFiles(goldEdPath, &report);

    Findings found;
    for (int i = 0; i < fileCount; ++i) found.fileFirst(fileTable[i]->fileName);
    reportGathered(report, found);
    checkGoldEdPath(goldEdPath, found);

    // The files the include lines reach, T-MAIL.CTL first, each walked once.
    std::vector<Reached> walked{
        {fileTable[0]->fileName, platform::fileIdentity(fileTable[0]->fileName)}};
    std::vector<std::string> mainLines(fileTable[0]->lines().all().begin(),
                                       fileTable[0]->lines().all().end());
    IncludeWalk(found, walked).walk(walked[0].name, walked[0].identity, mainLines, true);

    // Every file listed and every file reached, as bytes, once each.
    std::vector<Reached> files;
    files.reserve(static_cast<size_t>(fileCount) + walked.size());
    for (int i = 0; i < fileCount; ++i)
        files.push_back({fileTable[i]->fileName, platform::fileIdentity(fileTable[i]->fileName)});
    for (const Reached& r : walked) {
        const bool listed = std::any_of(files.begin(), files.end(), [&r](const Reached& f) {
            return platform::sameFile(f.identity, r.identity);
        });
        if (!listed) files.push_back(r);
    }
    std::vector<Finding> bytesFound;
    for (const Reached& r : files) {
        std::string bytes;
        if (platform::readFileBytes(r.name, bytes)) checkFileBytes(r.name, bytes, bytesFound);
    }
    found.addAll(bytesFound);
    check.findings = found.sorted();
    return check;
}

}  // namespace doc
