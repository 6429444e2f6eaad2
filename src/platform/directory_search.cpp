/*
 * DOS find first and find next over one host folder. findFirst splits the pattern into a folder
 * part and a last component, and resolves the folder with resolveName. It then reads the whole
 * folder at once, keeps the entries that pass wildcardMatch and the attribute test, sorts them and
 * returns the first. Each findNext call returns the next stored entry, with next_ as the cursor
 * into entries_, so entries added or removed after findFirst are not seen.
 */
#include "platform/directory_search.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

#include "platform/ascii_case.h"
#include "platform/dos_drives.h"

namespace platform {

namespace {

// Example: "A*C" against "abxc": "a" matches, and "*" sets star 1 and mark 1. "C" then fails on
// "b" and on "x", each failure restarting after the star one name byte later, until it meets "c".
bool glob(std::string_view p, std::string_view n) {
    // Iterative matcher with one back-tracking point: the last "*".
    size_t pi = 0, ni = 0, star = std::string_view::npos, mark = 0;
    while (ni < n.size()) {
        if (pi < p.size() && (p[pi] == '?' || asciiLower(p[pi]) == asciiLower(n[ni]))) {
            ++pi;
            ++ni;
        } else if (pi < p.size() && p[pi] == '*') {
            star = pi++;
            mark = ni;
        } else if (star != std::string_view::npos) {
            pi = star + 1;
            ni = ++mark;
        } else {
            return false;
        }
    }
    while (pi < p.size() && p[pi] == '*') ++pi;
    return pi == p.size();
}

}  // namespace

// "*.*" on "README" finds no dot, so glob("*") decides and matches. "NAME." on "NAME.TXT" fails
// because the name has a dot.
bool wildcardMatch(std::string_view pattern, std::string_view name) {
    const bool hasDot = name.find('.') != std::string_view::npos;
    if (pattern.size() >= 2 && pattern.substr(pattern.size() - 2) == ".*") {
        if (!hasDot && glob(pattern.substr(0, pattern.size() - 2), name)) return true;
        return glob(pattern, name);
    }
    if (!pattern.empty() && pattern.back() == '.')
        return !hasDot && glob(pattern.substr(0, pattern.size() - 1), name);
    return glob(pattern, name);
}

bool DirectorySearch::findFirst(const std::string& dosPattern, uint8_t searchAttribute,
                                FoundEntry& found) {
    entries_.clear();
    next_ = 0;
    size_t cut = dosPattern.find_last_of("\\/");
    // "C:*.TXT" has no separator, so the cut falls after the colon. With no cut at all the folder
    // part is "", which resolves to the current folder.
    if (cut == std::string::npos && dosPattern.size() >= 2 && dosPattern[1] == ':') cut = 1;
    const std::string dirPart =
        cut == std::string::npos ? std::string{} : dosPattern.substr(0, cut + 1);
    const std::string pattern = cut == std::string::npos ? dosPattern : dosPattern.substr(cut + 1);
    if (pattern.empty()) return false;

    const ResolvedName r = resolveName(dirPart);
    if (r.host.empty()) return false;
    DIR* d = opendir(r.host.c_str());
    if (d == nullptr) return false;
    const bool root = r.host == r.root;
    while (dirent* e = readdir(d)) {
        const std::string_view name = e->d_name;
        const bool dots = name == "." || name == "..";
        if (name[0] == '.' && (!dots || root)) continue;
        if (!wildcardMatch(pattern, name)) continue;
        const std::string host = joinHost(r.host, name);
        struct stat st;
        const bool known = stat(host.c_str(), &st) == 0;
        const bool isDir = known && S_ISDIR(st.st_mode);
        if (isDir && !(searchAttribute & kAttrDirectory)) continue;
        // An entry that stat cannot read, such as a dangling link, is listed as a plain file that
        // is not runnable.
        const bool runnable = known && S_ISREG(st.st_mode) && access(host.c_str(), X_OK) == 0;
        entries_.push_back(
            {std::string(name), static_cast<uint8_t>(isDir ? kAttrDirectory : 0), runnable});
    }
    closedir(d);
    // Byte order, so upper-case names sort before lower-case ones.
    std::sort(entries_.begin(), entries_.end(),
              [](const FoundEntry& a, const FoundEntry& b) { return a.name < b.name; });
    return findNext(found);
}

bool DirectorySearch::findNext(FoundEntry& found) {
    if (next_ >= entries_.size()) return false;
    found = entries_[next_++];
    return true;
}

bool canReadDirectory(const std::string& dosName) {
    const std::string host = hostPath(dosName);
    if (host.empty()) return false;
    DIR* d = opendir(host.c_str());
    if (d == nullptr) return false;
    closedir(d);
    return true;
}

}  // namespace platform
