/*
 * Everything the program needs from the disk by DOS name, in parts that build on each other:
 * drives, single files, text mode, safe save and directory search. A process-wide DriveState, read
 * from MORVANTE_DRIVES on first use, maps letters to host folders. resolve turns a DOS name into a
 * host path against that map, and the later parts reach the disk through hostPath or
 * existingHostPath. TextReader loads a whole file into data_ and hands out lines from pos_.
 * saveBytes writes a new file beside the target, syncs it, gives it the old owner and mode,
 * optionally keeps a backup, then renames it into place.
 */
#include "platform/dos_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace platform {

// ==== drives ==========================================================================

namespace {

// map holds each letter's canonical root. directories holds the remembered folder of each drive
// other than the current one, whose folder is the host working directory. loaded is set once the
// environment has been read.
struct DriveState {
    DriveMap map;
    std::map<char, std::string> directories;  // host form, for drives not current
    bool loaded = false;
};

DriveState& drives() {
    static DriveState state;
    return state;
}

char upper(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}
bool isLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool isSeparator(char c) {
    return c == '\\' || c == '/';
}

std::string workingDirectory() {
    char buffer[PATH_MAX];
    // When getcwd fails, for instance for a path longer than PATH_MAX, the answer is "/".
    if (getcwd(buffer, sizeof buffer) == nullptr) return "/";
    return buffer;
}

// Absolute, without a trailing "/" (except "/" itself), symbolic links resolved
// where the directory exists, so that prefixes compare with getcwd's answers.
std::string canonicalDirectory(std::string path) {
    if (path.empty()) return path;
    if (path[0] != '/') path = workingDirectory() + "/" + path;
    // realpath fails for a folder that does not exist; the path then stays as written, with only
    // trailing slashes trimmed, so "/srv/fido/" becomes "/srv/fido".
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
    // The prefix must end at a separator: for "/ab" and root "/a" the prefix matches, but path[2]
    // is 'b', so the answer is false.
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
        // Items are split at ";", so "D=/x;;E=/y" gives "D=/x", "" and "E=/y", and the empty item
        // fails the size test below.
        const size_t end = rest.find(';');
        const std::string_view item = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 1);
        // Malformed items ("D", "=/x", "DD=/x") are skipped.
        if (item.size() < 3 || !isLetter(item[0]) || item[1] != '=') continue;
        state.map[upper(item[0])] = canonicalDirectory(std::string(item.substr(2)));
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
        // The longest root wins: with C at "/" and D at "/srv/fido", "/srv/fido/in" lies inside
        // both, and D's 9 bytes beat C's 1. Among equal roots the lowest letter stays, since the
        // map is walked in letter order and only a longer root replaces the best.
        if (isInside(path, root) && (best == 0 || root.size() > bestLength)) {
            best = letter;
            bestLength = root.size();
        }
    }
    return best;
}

// A DOS name taken apart and turned into a host path.
struct Resolved {
    std::string host;  // "" when the drive is not mapped
    char drive = 0;
    std::string root;  // the drive's host directory: ".." stops here
};

std::string joinHost(const std::string& dir, std::string_view name) {
    std::string out = dir;
    if (out.empty() || out.back() != '/') out += '/';
    out += name;
    return out;
}

// The host name in dir that a DOS component stands for: the same bytes if such an
// entry exists, else the first entry in byte order equal without regard to case.
// DOS folds only the ASCII letters; a locale's idea of case must not decide which
// file a name means.
bool equalIgnoringAsciiCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        // Only A to Z fold; any other byte must be equal as it is.
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

bool matchComponent(const std::string& dir, const std::string& component, std::string& name) {
    struct stat st;
    // lstat, not stat: an entry with exactly this spelling wins even when it is a dangling link,
    // and no listing is needed.
    if (lstat(joinHost(dir, component).c_str(), &st) == 0) {
        name = component;
        return true;
    }
    DIR* d = opendir(dir.c_str());
    if (d == nullptr) return false;
    bool found = false;
    while (dirent* e = readdir(d)) {
        if (!equalIgnoringAsciiCase(e->d_name, component)) continue;
        // The smallest match in byte order is kept, so the answer does not depend on readdir's
        // order. For "readme.txt" with "README.TXT" and "ReadMe.txt" present, "README.TXT" is
        // chosen, since 'E' sorts before 'e'.
        if (!found || std::string_view(e->d_name) < std::string_view(name)) name = e->d_name;
        found = true;
    }
    closedir(d);
    return found;
}

Resolved resolve(const std::string& dosName) {
    Resolved r;
    std::string_view rest = dosName;
    DriveState& state = loadedDrives();
    const char current = currentDrive();
    if (rest.size() >= 2 && rest[1] == ':' && isLetter(rest[0])) {
        r.drive = upper(rest[0]);
        rest.remove_prefix(2);
    } else {
        r.drive = current;
    }
    r.root = driveRoot(r.drive);
    // An unmapped letter returns with host "", which the callers here treat as failure.
    if (r.root.empty()) return r;

    std::string path;
    // A leading separator starts at the root. Otherwise the current drive starts at the working
    // directory, and any other drive starts at its remembered folder, or at its root when it has
    // none.
    if (!rest.empty() && isSeparator(rest[0])) {
        path = r.root;
    } else if (r.drive == current) {
        path = workingDirectory();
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

}  // namespace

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
    // Each root goes through canonicalDirectory, as environment items do, so isInside compares
    // resolved paths on both sides.
    for (const auto& [letter, dir] : map) state.map[upper(letter)] = canonicalDirectory(dir);
    state.loaded = true;
}

std::string driveRoot(char letter) {
    const DriveMap& map = driveMap();
    auto it = map.find(upper(letter));
    return it == map.end() ? std::string{} : it->second;
}

char currentDrive() {
    // Falls back to the lowest mapped letter. It falls back to 'C' only when setDriveMap left the
    // map empty, since loading from the environment always maps C.
    if (char d = driveOfHost(workingDirectory())) return d;
    const DriveMap& map = driveMap();
    return map.empty() ? 'C' : map.begin()->first;
}

int logicalDriveCount() {
    const DriveMap& map = driveMap();
    // Letters are upper case, so C and E give 5; C alone gives 3, and so does A alone.
    const int highest = map.empty() ? 0 : map.rbegin()->first - 'A' + 1;
    return std::max(3, highest);
}

namespace {

// A host path inside a drive's directory, in DOS form on that drive.
std::string dosForm(char drive, const std::string& root, const std::string& host) {
    std::string out{drive, ':', '\\'};
    // skip drops the root and its slash. Root "/srv/fido" on D with host "/srv/fido/in/mail" gives
    // "D:\IN\MAIL". A host equal to the root is not longer than skip, giving "D:\".
    const size_t skip = root == "/" ? 1 : root.size() + 1;
    if (host.size() > skip) {
        for (char c : std::string_view(host).substr(skip)) out += c == '/' ? '\\' : upper(c);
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
    drive = upper(drive);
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
    const Resolved r = resolve(dosName);
    struct stat st;
    // The target must exist as a folder in either branch; a file or a missing name fails without
    // changing anything.
    if (r.host.empty() || stat(r.host.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return false;
    // The current drive moves the real working directory, so later relative names and
    // currentDirectory follow it.
    if (r.drive == currentDrive()) return chdir(r.host.c_str()) == 0;
    // Stored canonical, like the roots, so the isInside test in currentDirectory compares resolved
    // paths.
    loadedDrives().directories[r.drive] = canonicalDirectory(r.host);
    return true;
}

std::string hostPath(const std::string& dosName) {
    return resolve(dosName).host;
}

std::string programDirectory() {
    char buffer[PATH_MAX];
    const ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (n <= 0) return {};
    std::string exe(buffer, static_cast<size_t>(n));
    // Cut after the last "/", then drop that "/" unless the folder is "/" itself:
    // "/usr/local/bin/prog" gives "/usr/local/bin".
    exe.erase(exe.rfind('/') + 1);
    if (exe.size() > 1) exe.pop_back();
    std::string dos = dosPathOfHost(exe);
    // The answer is "" when the folder lies on no drive; a root form such as "C:\" already ends in
    // "\".
    if (!dos.empty() && dos.back() != '\\') dos += '\\';
    return dos;
}

// ==== single files ====================================================================

namespace {

std::string existingHostPath(const std::string& dosName) {
    if (dosName.empty()) return {};
    return hostPath(dosName);
}

// DOS's read-only attribute: no write bit at all. Root ignores permission bits, so
// access() alone would make every file writable for root.
bool writableFile(const std::string& host, const struct stat& st) {
    return (st.st_mode & 0222) != 0 && access(host.c_str(), W_OK) == 0;
}

bool writeAll(int fd, const char* data, size_t size) {
    while (size > 0) {
        // write may take fewer bytes than asked. The loop moves on by what was taken, retries an
        // interrupted call and stops at any other error.
        const ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

bool readAll(int fd, std::string& out) {
    struct stat st;
    out.clear();
    // Only a regular file of known size reserves room; pipes and empty files start with none and
    // take the chunk path.
    if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0)
        out.reserve(static_cast<size_t>(st.st_size));
    char chunk[65536];
    for (;;) {
        // Straight into the string when its size is known: one read for the file.
        if (out.capacity() > out.size()) {
            const size_t old = out.size();
            // The string grows to its capacity, the read fills the spare tail, and the resize
            // below cuts it back to what arrived. Once the string is full, the chunk path reads
            // the rest if the file grew, or the 0 that marks its end.
            out.resize(out.capacity());
            const ssize_t n = ::read(fd, out.data() + old, out.size() - old);
            if (n < 0 && errno == EINTR) {
                out.resize(old);
                continue;
            }
            out.resize(old + (n > 0 ? static_cast<size_t>(n) : 0));
            if (n < 0) return false;
            if (n == 0) return true;
            continue;
        }
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) return true;
        out.append(chunk, static_cast<size_t>(n));
    }
}

}  // namespace

bool fileExists(const std::string& dosName) {
    const std::string host = existingHostPath(dosName);
    struct stat st;
    return !host.empty() && stat(host.c_str(), &st) == 0;
}

bool isDirectory(const std::string& dosName) {
    const std::string host = existingHostPath(dosName);
    struct stat st;
    return !host.empty() && stat(host.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool canOpenReadWrite(const std::string& dosName) {
    const std::string host = existingHostPath(dosName);
    struct stat st;
    if (host.empty() || stat(host.c_str(), &st) != 0 || S_ISDIR(st.st_mode)) return false;
    return writableFile(host, st);
}

bool renameFile(const std::string& from, const std::string& to) {
    const std::string a = existingHostPath(from);
    const std::string b = existingHostPath(to);
    struct stat st;
    // DOS refuses to rename onto an existing name; rename(2) would replace it.
    if (a.empty() || b.empty() || lstat(b.c_str(), &st) == 0) return false;
    return rename(a.c_str(), b.c_str()) == 0;
}

bool deleteFile(const std::string& dosName) {
    const std::string host = existingHostPath(dosName);
    struct stat st;
    // lstat, so a link is removed itself rather than its target; a directory is refused before
    // unlink is tried.
    if (host.empty() || lstat(host.c_str(), &st) != 0 || S_ISDIR(st.st_mode)) return false;
    return unlink(host.c_str()) == 0;
}

bool createFile(const std::string& dosName) {
    BinaryFile f;
    return f.open(dosName, BinaryFile::Mode::Create) && f.close();
}

BinaryFile::~BinaryFile() {
    close();
}

bool BinaryFile::open(const std::string& dosName, Mode mode) {
    close();
    const std::string host = existingHostPath(dosName);
    if (host.empty()) return false;
    struct stat st;
    const bool exists = stat(host.c_str(), &st) == 0;
    // In both modes an existing file must not be a directory and must pass writableFile, so Create
    // cannot empty a read-only file.
    if (exists && (S_ISDIR(st.st_mode) || !writableFile(host, st))) return false;
    if (mode == Mode::ReadWrite) {
        if (!exists) return false;
        fd_ = ::open(host.c_str(), O_RDWR | O_CLOEXEC);
    } else {
        fd_ = ::open(host.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    }
    return fd_ >= 0;
}

size_t BinaryFile::read(void* buffer, size_t size) {
    if (fd_ < 0) return 0;
    size_t done = 0;
    auto* out = static_cast<char*>(buffer);
    // Short reads are continued until size bytes arrive; end of file or an error stops the loop,
    // and the bytes read so far are the answer.
    while (done < size) {
        const ssize_t n = ::read(fd_, out + done, size - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += static_cast<size_t>(n);
    }
    return done;
}

bool BinaryFile::write(const void* buffer, size_t size) {
    return fd_ >= 0 && writeAll(fd_, static_cast<const char*>(buffer), size);
}

bool BinaryFile::seek(uint64_t offset) {
    return fd_ >= 0 && lseek(fd_, static_cast<off_t>(offset), SEEK_SET) >= 0;
}

bool BinaryFile::close() {
    if (fd_ < 0) return true;
    const bool ok = ::close(fd_) == 0;
    // fd_ is reset even when close fails, so the destructor never closes the same number twice.
    fd_ = -1;
    return ok;
}

// ==== text mode =======================================================================

void TextReader::reset() {
    data_.clear();
    pos_ = 0;
    eof_ = false;
}

bool TextReader::open(const std::string& dosName) {
    reset();
    const std::string host = existingHostPath(dosName);
    if (host.empty()) return false;
    const int fd = ::open(host.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = readAll(fd, data_);
    ::close(fd);
    if (!ok) {
        reset();
        return false;
    }
    // The text ends at the first 0x1A byte, so "AB\x1ACD" keeps "AB".
    if (const void* z = memchr(data_.data(), 0x1A, data_.size()))
        data_.resize(static_cast<const char*>(z) - data_.data());
    return true;
}

bool TextReader::openReadWrite(const std::string& dosName) {
    reset();
    // Reads exactly as open does, after canOpenReadWrite has allowed the file.
    return canOpenReadWrite(dosName) && open(dosName);
}

void TextReader::openBytes(std::string_view bytes) {
    reset();
    data_.assign(bytes.substr(0, bytes.find('\x1A')));
}

bool TextReader::readLine(char* buffer, size_t size) {
    size_t n = 0;
    const size_t end = data_.size();
    // Nothing left: the buffer is emptied and false is returned, so the buffer must hold at least
    // one byte.
    if (pos_ >= end) {
        eof_ = true;
        buffer[0] = '\0';
        return false;
    }
    // At most size - 1 bytes plus the NUL are written. CR LF becomes one "\n", a lone "\n" is
    // kept, and a lone "\r" is ordinary data. Example with size 4 and "abcdef\r\n": the calls give
    // "abc", "def", then "\n".
    while (n + 1 < size) {
        if (pos_ >= end) {
            eof_ = true;
            break;
        }
        const char c = data_[pos_];
        // The pos_ + 1 < end test keeps a CR that is the last byte as data.
        if (c == '\r' && pos_ + 1 < end && data_[pos_ + 1] == '\n') {
            pos_ += 2;
            buffer[n++] = '\n';
            break;
        }
        ++pos_;
        buffer[n++] = c;
        if (c == '\n') break;
    }
    buffer[n] = '\0';
    return true;
}

bool TextReader::readPhysicalLine(std::string_view& line) {
    const size_t end = data_.size();
    if (pos_ >= end) {
        eof_ = true;
        line = {};
        return false;
    }
    const char* start = data_.data() + pos_;
    // "a\nb" gives "a" then "b". "a\n" gives only "a", because after the final LF pos_ is at the
    // end.
    const void* lf = memchr(start, '\n', end - pos_);
    if (lf == nullptr) {
        line = std::string_view(start, end - pos_);
        pos_ = end;
        eof_ = true;
        return true;
    }
    size_t length = static_cast<const char*>(lf) - start;
    pos_ += length + 1;
    // Only one CR directly before the LF is removed; a CR elsewhere stays in the line.
    if (length > 0 && start[length - 1] == '\r') --length;
    // The view points into data_ and stays valid only until the next open, openBytes or reset.
    line = std::string_view(start, length);
    return true;
}

std::string toDosText(std::string_view text) {
    std::string out;
    out.reserve(text.size() + text.size() / 16);
    for (char c : text) {
        // Every LF gets a CR, even one that already follows a CR: "a\r\nb" becomes "a\r\r\nb".
        if (c == '\n') out += '\r';
        out += c;
    }
    return out;
}

bool writeTextFile(const std::string& dosName, std::string_view text) {
    BinaryFile f;
    const std::string dos = toDosText(text);
    if (!f.open(dosName, BinaryFile::Mode::Create)) return false;
    const bool written = f.write(dos.data(), dos.size());
    // close is evaluated first, so the file is closed even when the write failed, and either
    // failure fails the call.
    return f.close() && written;
}

// ==== safe save =======================================================================

namespace {

// The file a path finally names, following symbolic links (also a dangling one,
// whose target is then created).
bool followLinks(std::string& path) {
    // At most 40 links are followed; a longer chain ends with errno set to ELOOP.
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st;
        // A path that does not exist, or is not a link, is the answer; a dangling link therefore
        // yields its missing target, which the save then creates.
        if (lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return true;
        char buffer[PATH_MAX];
        const ssize_t n = readlink(path.c_str(), buffer, sizeof buffer - 1);
        if (n <= 0) return false;
        std::string target(buffer, static_cast<size_t>(n));
        // A relative target is taken from the link's own folder: "/a/l" pointing to "b/c" gives
        // "/a/b/c".
        if (target[0] != '/') target = path.substr(0, path.rfind('/') + 1) + target;
        path = target;
    }
    errno = ELOOP;
    return false;
}

bool copyFile(const std::string& from, const std::string& to, mode_t mode) {
    const int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) return false;
    std::string data;
    const bool read = readAll(in, data);
    ::close(in);
    if (!read) return false;
    // O_EXCL never writes over an existing file. The mode keeps the permission and set-id bits,
    // less the umask.
    const int out = ::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode & 07777);
    if (out < 0) return false;
    bool ok = writeAll(out, data.data(), data.size()) && fsync(out) == 0;
    ok = ::close(out) == 0 && ok;
    if (!ok) unlink(to.c_str());
    return ok;
}

mode_t currentUmask() {
    // umask can only be read by setting it, so it is set to 0 and put straight back.
    const mode_t mask = umask(0);
    umask(mask);
    return mask;
}

SaveResult failure(SaveResult r, int error) {
    r.saved = false;
    // Callers always get a nonzero error, because 0 becomes EIO.
    r.error = error != 0 ? error : EIO;
    return r;
}

// Pre: text already holds the file's bytes.
// The old file under the backup name, replacing an older backup in one step: a
// hard link made under a temporary name and renamed over it (a copy where the
// file system has no links).
bool makeBackup(const std::string& target, const struct stat& old,
                const std::string& backupDosName) {
    const std::string backup = hostPath(backupDosName);
    if (backup.empty()) return false;
    struct stat b;
    // A backup name that already is the target file, with the same device and inode, is refused
    // and no backup is made.
    if (stat(backup.c_str(), &b) == 0 && b.st_dev == old.st_dev && b.st_ino == old.st_ino)
        return false;
    const size_t slash = backup.rfind('/') + 1;
    // The temporary name lies beside the backup: ".NAME.XXXXXX". mkostemp reserves a unique name,
    // and the empty file is then removed, because link will not create over an existing name.
    std::string temp = backup.substr(0, slash) + "." + backup.substr(slash) + ".XXXXXX";
    const int fd = mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) return false;
    ::close(fd);
    unlink(temp.c_str());
    const bool made =
        link(target.c_str(), temp.c_str()) == 0 || copyFile(target, temp, old.st_mode);
    // rename replaces any older backup in one step, so there is no moment without one.
    if (made && rename(temp.c_str(), backup.c_str()) == 0) return true;
    unlink(temp.c_str());
    return false;
}

SaveResult saveBytes(const std::string& dosName, const std::string& text,
                     const std::string& backupDosName) {
    SaveResult result;
    if (dosName.empty()) return failure(result, ENOENT);
    std::string target = hostPath(dosName);
    if (target.empty()) return failure(result, ENOENT);
    // Links are followed, so the save replaces the file a link names and the link itself stays.
    if (!followLinks(target)) return failure(result, errno);
    const std::string dir = target.substr(0, target.rfind('/') + 1);
    const std::string base = target.substr(target.rfind('/') + 1);

    struct stat old;
    const bool existed = stat(target.c_str(), &old) == 0;
    // A directory fails with EISDIR, and any other non-regular file fails with EINVAL.
    if (existed && !S_ISREG(old.st_mode))
        return failure(result, S_ISDIR(old.st_mode) ? EISDIR : EINVAL);
    if (existed && !writableFile(target, old)) return failure(result, EACCES);

    // The temporary file lies in the target's folder, so the rename below stays on one file
    // system.
    std::string temp = dir + "." + base + ".XXXXXX";
    const int fd = mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) return failure(result, errno);
    int error = 0;
    // fsync puts the new text on disk before the old file is touched; the errno of the failing
    // call is kept.
    if (!writeAll(fd, text.data(), text.size()) || fsync(fd) != 0) error = errno;
    if (error == 0) {
        if (existed) {
            // Owner first: chown clears set-id bits that the chmod then restores.
            // Only root may give a file away; otherwise the saver stays its owner.
            const int given = fchown(fd, old.st_uid, old.st_gid);
            (void)given;
            if (fchmod(fd, old.st_mode & 07777) != 0) error = errno;
        } else if (fchmod(fd, 0666 & ~currentUmask()) != 0) {
            error = errno;
        }
    }
    if (::close(fd) != 0 && error == 0) error = errno;
    if (error != 0) {
        unlink(temp.c_str());
        return failure(result, error);
    }
    // Only now, with the new text safely on disk, does the old file become the
    // backup: a failed write leaves an older backup as it was.
    if (existed && !backupDosName.empty())
        result.backupMade = makeBackup(target, old, backupDosName);
    if (rename(temp.c_str(), target.c_str()) != 0) {
        error = errno;
        // The temporary file is removed, and the target keeps its old text.
        unlink(temp.c_str());
        return failure(result, error);
    }
    // The rename itself must survive a crash too.
    const int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        fsync(dfd);
        ::close(dfd);
    }
    result.saved = true;
    return result;
}

}  // namespace

SaveResult saveTextFile(const std::string& dosName, std::span<const char* const> lines,
                        const std::string& backupDosName) {
    std::string text;
    size_t total = 0;
    // Two bytes per line are reserved, one pair more than the joining needs. Lines are joined with
    // CR LF between them and none after the last: {"a","b"} gives "a\r\nb", and no lines give an
    // empty file.
    for (const char* line : lines) total += strlen(line) + 2;
    text.reserve(total);
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i > 0) text += "\r\n";
        text += lines[i];
    }
    return saveBytes(dosName, text, backupDosName);
}

SaveResult saveTextFile(const std::string& dosName, const std::vector<std::string>& lines,
                        const std::string& backupDosName) {
    std::string text;
    size_t total = 0;
    for (const auto& line : lines) total += line.size() + 2;
    text.reserve(total);
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i > 0) text += "\r\n";
        text += lines[i];
    }
    return saveBytes(dosName, text, backupDosName);
}

// ==== directory search ================================================================

namespace {

char lower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// Example: "A*C" against "abxc": "a" matches "A", and "*" records star 1 and mark 1. "C" fails on
// "b" and on "x", each time restarting after the star one name byte later, until it meets "c".
bool glob(std::string_view p, std::string_view n) {
    // Iterative matcher with one back-tracking point: the last "*".
    size_t pi = 0, ni = 0, star = std::string_view::npos, mark = 0;
    while (ni < n.size()) {
        if (pi < p.size() && (p[pi] == '?' || lower(p[pi]) == lower(n[ni]))) {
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

// DOS dot rules over glob: "*.*" on "README" finds no dot, so glob("*") decides and matches, and
// "NAME.*" matches "NAME" the same way. "*." on "A.B" fails because the name has a dot.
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
    // "C:*.TXT" has no separator, so the cut falls after the colon, giving folder "C:" and pattern
    // "*.TXT". With no cut the folder part is "", which resolves to the current folder.
    if (cut == std::string::npos && dosPattern.size() >= 2 && dosPattern[1] == ':') cut = 1;
    const std::string dirPart =
        cut == std::string::npos ? std::string{} : dosPattern.substr(0, cut + 1);
    const std::string pattern = cut == std::string::npos ? dosPattern : dosPattern.substr(cut + 1);
    if (pattern.empty()) return false;

    const Resolved r = resolve(dirPart);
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
        // stat follows links; an entry it cannot read, such as a dangling link, is kept as a file
        // that is not runnable.
        const bool known = stat(host.c_str(), &st) == 0;
        const bool isDir = known && S_ISDIR(st.st_mode);
        if (isDir && !(searchAttribute & kAttrDirectory)) continue;
        const bool runnable = known && S_ISREG(st.st_mode) && access(host.c_str(), X_OK) == 0;
        entries_.push_back(
            {std::string(name), static_cast<uint8_t>(isDir ? kAttrDirectory : 0), runnable});
    }
    closedir(d);
    // Byte order, so "B" sorts before "a".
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
