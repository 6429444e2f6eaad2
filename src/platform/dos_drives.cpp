#include "platform/dos_drives.h"

#include <dirent.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <unordered_map>
#include <unordered_set>

#include "platform/ascii_case.h"

namespace platform {

namespace {

struct DriveState {
    DriveMap map;
    std::map<char, std::string> directories;  // host form, for drives not current
    bool loaded = false;
};

DriveState& drives() {
    // One drive map for the whole process, as DOS has.
    static DriveState state;
    return state;
}

bool isSeparator(char c) {
    return c == '\\' || c == '/';
}

}  // namespace

// The names of one folder, as a cache holds them.
struct FolderNameCache::State {
    struct Folder {
        bool listed = false;  // false: the folder could not be read
        // Every name, and for each name folded to lower case the first name in
        // byte order that folds to it.
        std::unordered_map<std::string, std::string> byFolded;
        std::unordered_set<std::string> exact;
    };
    std::unordered_map<std::string, Folder> folders;
    // Each folder's real path, "" for one that could not be resolved.
    std::unordered_map<std::string, std::string> realFolders;
    std::string workingDirectory;
    int foldersRead = 0;
};

namespace {

FolderNameCache::State* activeCache = nullptr;

std::string foldedName(std::string_view name) {
    std::string out(name);
    for (char& c : out) c = asciiLower(c);
    return out;
}

// The cached names of dir, listed now if they are not yet; null without a cache.
const FolderNameCache::State::Folder* cachedFolder(const std::string& dir) {
    if (!activeCache) return nullptr;
    auto [it, added] = activeCache->folders.try_emplace(dir);
    FolderNameCache::State::Folder& folder = it->second;
    if (!added) return &folder;
    DIR* d = opendir(dir.c_str());
    if (d == nullptr) return &folder;
    ++activeCache->foldersRead;
    folder.listed = true;
    while (dirent* e = readdir(d)) {
        const std::string_view name = e->d_name;
        folder.exact.emplace(name);
        auto [entry, first] = folder.byFolded.try_emplace(foldedName(name), name);
        if (!first && name < std::string_view(entry->second)) entry->second = name;
    }
    closedir(d);
    return &folder;
}

std::string workingDirectory() {
    if (activeCache && !activeCache->workingDirectory.empty()) return activeCache->workingDirectory;
    char buffer[PATH_MAX];
    std::string path = getcwd(buffer, sizeof buffer) == nullptr ? "/" : buffer;
    if (activeCache) activeCache->workingDirectory = path;
    return path;
}

// Absolute, without a trailing "/" (except "/" itself), symbolic links resolved
// where the directory exists, so that prefixes compare with getcwd's answers.
std::string canonicalDirectory(std::string path) {
    if (path.empty()) return path;
    if (path[0] != '/') path = workingDirectory() + "/" + path;
    if (char* real = realpath(path.c_str(), nullptr)) {
        path = real;
        free(real);
    }
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

// "/a/b" lies inside "/a" and inside "/", not inside "/ab".
bool isInside(const std::string& path, const std::string& root) {
    if (root == "/") return !path.empty() && path[0] == '/';
    return path.compare(0, root.size(), root) == 0 &&
           (path.size() == root.size() || path[root.size()] == '/');
}

void loadFromEnvironment(DriveState& state) {
    state.map.clear();
    state.directories.clear();
    state.map['C'] = "/";
    const char* value = getenv("MORVANTE_DRIVES");
    std::string_view rest = value ? value : "";
    while (!rest.empty()) {
        const size_t end = rest.find(';');
        const std::string_view item = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 1);
        // Malformed items ("D", "=/x", "DD=/x") are skipped.
        if (item.size() < 3 || !isAsciiLetter(item[0]) || item[1] != '=') continue;
        state.map[asciiUpper(item[0])] = canonicalDirectory(std::string(item.substr(2)));
    }
    state.loaded = true;
}

DriveState& loadedDrives() {
    DriveState& state = drives();
    if (!state.loaded) loadFromEnvironment(state);
    return state;
}

// The drive whose directory holds the path most closely; 0 when none does.
char driveOfHost(const std::string& path) {
    char best = 0;
    size_t bestLength = 0;
    for (const auto& [letter, root] : loadedDrives().map) {
        if (isInside(path, root) && (best == 0 || root.size() > bestLength)) {
            best = letter;
            bestLength = root.size();
        }
    }
    return best;
}

// The host name in dir that a DOS component stands for: the same bytes if such an
// entry exists, else the first entry in byte order equal without regard to case.
// DOS folds only the ASCII letters; a locale's idea of case must not decide which
// file a name means.
bool matchComponent(const std::string& dir, const std::string& component, std::string& name) {
    if (const FolderNameCache::State::Folder* folder = cachedFolder(dir);
        folder && folder->listed) {
        if (folder->exact.count(component)) {
            name = component;
            return true;
        }
        const auto it = folder->byFolded.find(foldedName(component));
        if (it == folder->byFolded.end()) return false;
        name = it->second;
        return true;
    }
    struct stat st;
    if (lstat(joinHost(dir, component).c_str(), &st) == 0) {
        name = component;
        return true;
    }
    DIR* d = opendir(dir.c_str());
    if (d == nullptr) return false;
    bool found = false;
    while (dirent* e = readdir(d)) {
        if (!equalIgnoringAsciiCase(e->d_name, component)) continue;
        if (!found || std::string_view(e->d_name) < std::string_view(name)) name = e->d_name;
        found = true;
    }
    closedir(d);
    return found;
}

// The current drive when the host working directory is cwd.
char currentDriveOf(const std::string& cwd) {
    if (char d = driveOfHost(cwd)) return d;
    const DriveMap& map = loadedDrives().map;
    return map.empty() ? 'C' : map.begin()->first;
}

}  // namespace

FolderNameCache::FolderNameCache() {
    if (activeCache) return;
    state_ = std::make_unique<State>();
    activeCache = state_.get();
}

FolderNameCache::~FolderNameCache() {
    if (state_ && activeCache == state_.get()) activeCache = nullptr;
}

int FolderNameCache::foldersRead() const {
    return state_ ? state_->foldersRead : 0;
}

int FolderNameCache::foldersResolved() const {
    return state_ ? static_cast<int>(state_->realFolders.size()) : 0;
}

std::string realFolder(const std::string& hostFolder) {
    const auto resolve = [&hostFolder] {
        char resolved[PATH_MAX];
        return realpath(hostFolder.c_str(), resolved) ? std::string(resolved) : std::string();
    };
    if (!activeCache) return resolve();
    auto [it, added] = activeCache->realFolders.try_emplace(hostFolder);
    if (added) it->second = resolve();
    return it->second;
}

std::string joinHost(const std::string& dir, std::string_view name) {
    std::string out = dir;
    if (out.empty() || out.back() != '/') out += '/';
    out += name;
    return out;
}

ResolvedName resolveName(const std::string& dosName) {
    ResolvedName r;
    std::string_view rest = dosName;
    DriveState& state = loadedDrives();
    const std::string cwd = workingDirectory();
    const char current = currentDriveOf(cwd);
    if (rest.size() >= 2 && rest[1] == ':' && isAsciiLetter(rest[0])) {
        r.drive = asciiUpper(rest[0]);
        rest.remove_prefix(2);
    } else {
        r.drive = current;
    }
    r.root = driveRoot(r.drive);
    if (r.root.empty()) return r;

    std::string path;
    if (!rest.empty() && isSeparator(rest[0])) {
        path = r.root;
    } else if (r.drive == current) {
        path = cwd;
    } else {
        auto it = state.directories.find(r.drive);
        path = it != state.directories.end() ? it->second : r.root;
    }

    bool missing = false;  // past a component that does not exist: no more look-ups
    size_t i = 0;
    while (i < rest.size()) {
        while (i < rest.size() && isSeparator(rest[i])) ++i;
        size_t j = i;
        while (j < rest.size() && !isSeparator(rest[j])) ++j;
        if (j == i) break;
        const std::string component(rest.substr(i, j - i));
        i = j;
        if (component == ".") continue;
        if (component == "..") {
            // Up one level, but DOS has nothing above a drive's root.
            if (path.size() > r.root.size() && isInside(path, r.root)) {
                path.erase(path.rfind('/'));
                if (path.empty()) path = "/";
            }
            continue;
        }
        std::string name = component;
        if (!missing && !matchComponent(path, component, name)) missing = true;
        path = joinHost(path, name);
    }
    r.host = path;
    return r;
}

const DriveMap& driveMap() {
    return loadedDrives().map;
}

void resetDriveMap() {
    loadFromEnvironment(drives());
}

void setDriveMap(const DriveMap& map) {
    DriveState& state = drives();
    state.map.clear();
    state.directories.clear();
    for (const auto& [letter, dir] : map) state.map[asciiUpper(letter)] = canonicalDirectory(dir);
    state.loaded = true;
}

std::string driveRoot(char letter) {
    const DriveMap& map = driveMap();
    auto it = map.find(asciiUpper(letter));
    return it == map.end() ? std::string{} : it->second;
}

char currentDrive() {
    return currentDriveOf(workingDirectory());
}

int logicalDriveCount() {
    const DriveMap& map = driveMap();
    const int highest = map.empty() ? 0 : map.rbegin()->first - 'A' + 1;
    return std::max(3, highest);
}

namespace {

// A host path inside a drive's directory, in DOS form on that drive.
std::string dosForm(char drive, const std::string& root, const std::string& host) {
    std::string out{drive, ':', '\\'};
    const size_t skip = root == "/" ? 1 : root.size() + 1;
    if (host.size() > skip) {
        for (char c : std::string_view(host).substr(skip)) out += c == '/' ? '\\' : asciiUpper(c);
    }
    return out;
}

}  // namespace

std::string dosPathOfHost(const std::string& hostPath) {
    const char drive = driveOfHost(hostPath);
    if (drive == 0) return {};
    return dosForm(drive, driveRoot(drive), hostPath);
}

std::string currentDirectory(char drive) {
    drive = asciiUpper(drive);
    const std::string root = driveRoot(drive);
    if (root.empty()) return {};
    std::string host = root;
    if (drive == currentDrive()) {
        host = workingDirectory();
    } else {
        const auto& dirs = loadedDrives().directories;
        if (auto it = dirs.find(drive); it != dirs.end()) host = it->second;
    }
    // Named from its own drive, even where another drive maps a longer prefix.
    if (!isInside(host, root)) return dosForm(drive, root, root);
    return dosForm(drive, root, host);
}

bool changeDirectory(const std::string& dosName) {
    if (dosName.empty()) return false;
    const ResolvedName r = resolveName(dosName);
    struct stat st;
    if (r.host.empty() || stat(r.host.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return false;
    if (r.drive == currentDrive()) return chdir(r.host.c_str()) == 0;
    loadedDrives().directories[r.drive] = canonicalDirectory(r.host);
    return true;
}

bool changeHostDirectory(const std::string& path) {
    return !path.empty() && chdir(path.c_str()) == 0;
}

std::string hostWorkingDirectory() {
    return workingDirectory();
}

std::string hostPath(const std::string& dosName) {
    return resolveName(dosName).host;
}

std::string existingHostPath(const std::string& dosName) {
    if (dosName.empty()) return {};
    return hostPath(dosName);
}

std::string programDirectory() {
    char buffer[PATH_MAX];
    const ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (n <= 0) return {};
    std::string exe(buffer, static_cast<size_t>(n));
    exe.erase(exe.rfind('/') + 1);
    if (exe.size() > 1) exe.pop_back();
    std::string dos = dosPathOfHost(exe);
    if (!dos.empty() && dos.back() != '\\') dos += '\\';
    return dos;
}

}  // namespace platform
