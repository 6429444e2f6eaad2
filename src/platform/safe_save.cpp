#include "platform/safe_save.h"

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>
#include <utility>

#include "platform/dos_drives.h"
#include "platform/dos_text_mode.h"
#include "platform/file_io.h"
#include "platform/state_folder.h"

namespace platform {

namespace {

// A temporary file is the name it stands in for plus this and six letters from
// mkostemp, so that one left by a crash says whose it is: T-MAIL.CTL.morvante-Xq3fZ1.
constexpr const char* kTempMarker = ".morvante-";
constexpr size_t kTempLetters = 6;
// The old text of a file written in place, kept in the state folder meanwhile.
constexpr const char* kOldCopyMarker = ".old-";

// The file system stamps files from the coarse clock: a file made after the start
// is never older than this.
timespec coarseNow() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME_COARSE, &now);
    return now;
}
const timespec kProgramStart = coarseNow();

InPlaceHook inPlaceHook;

// A new, empty temporary file for base in dir ("" or ending in "/"), open for writing;
// its name goes to temp. -1 with errno set when none could be made.
int makeTempFile(const std::string& dir, const std::string& base, std::string& temp) {
    temp = dir + base + kTempMarker + std::string(kTempLetters, 'X');
    return mkostemp(temp.data(), O_CLOEXEC);
}

bool olderThanStart(const struct stat& st) {
    return st.st_mtim.tv_sec < kProgramStart.tv_sec || (st.st_mtim.tv_sec == kProgramStart.tv_sec &&
                                                        st.st_mtim.tv_nsec < kProgramStart.tv_nsec);
}

// Temporary files of base that an earlier run left in dir when it was stopped
// part-way: the pattern, the user's own, a plain file, and made before this run
// began, so that a save going on at this moment in another run is left alone.
void removeLeftovers(const std::string& dir, const std::string& base) {
    DIR* d = opendir(dir.c_str());
    if (!d) return;
    const std::string prefix = base + kTempMarker;
    while (const dirent* e = readdir(d)) {
        const size_t length = std::strlen(e->d_name);
        if (length != prefix.size() + kTempLetters ||
            std::strncmp(e->d_name, prefix.c_str(), prefix.size()) != 0)
            continue;
        struct stat st;
        if (fstatat(dirfd(d), e->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
        if (!S_ISREG(st.st_mode) || st.st_uid != geteuid() || !olderThanStart(st)) continue;
        unlinkat(dirfd(d), e->d_name, 0);
    }
    closedir(d);
}

void syncDirectory(const std::string& dir) {
    const int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        fsync(dfd);
        ::close(dfd);
    }
}

std::pair<std::string, std::string> splitPath(const std::string& path) {
    const size_t slash = path.rfind('/') + 1;
    return {path.substr(0, slash), path.substr(slash)};
}

// The file a path finally names, following symbolic links (also a dangling one,
// whose target is then created).
bool followLinks(std::string& path) {
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st;
        if (lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return true;
        char buffer[PATH_MAX];
        const ssize_t n = readlink(path.c_str(), buffer, sizeof buffer - 1);
        if (n <= 0) return false;
        std::string target(buffer, static_cast<size_t>(n));
        if (target[0] != '/') target.insert(0, path, 0, path.rfind('/') + 1);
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
    const int out = ::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode & 07777);
    if (out < 0) return false;
    bool ok = writeAll(out, data.data(), data.size()) && fsync(out) == 0;
    ok = ::close(out) == 0 && ok;
    if (!ok) unlink(to.c_str());
    return ok;
}

mode_t currentUmask() {
    const mode_t mask = umask(0);
    umask(mask);
    return mask;
}

SaveResult failure(SaveResult r, int error) {
    r.saved = false;
    r.error = error != 0 ? error : EIO;
    return r;
}

// A new file holding bytes, made under a temporary name beside name and renamed
// over it, so that an older file of that name is replaced in one step.
bool replaceWithBytes(const std::string& name, const std::string& bytes, mode_t mode) {
    const auto [dir, base] = splitPath(name);
    std::string temp;
    const int fd = makeTempFile(dir, base, temp);
    if (fd < 0) return false;
    bool ok =
        fchmod(fd, mode & 07777) == 0 && writeAll(fd, bytes.data(), bytes.size()) && fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    if (ok && rename(temp.c_str(), name.c_str()) == 0) {
        syncDirectory(dir);
        return true;
    }
    unlink(temp.c_str());
    return false;
}

// The old file under the backup name, replacing an older backup in one step: a
// hard link made under a temporary name and renamed over it (a copy where the
// file system has no links). oldBytes, when given, are the old text itself: the
// file is about to be overwritten in place, so a link would see the new text.
bool makeBackup(const std::string& target, const struct stat& old, const std::string& backupDosName,
                const std::string* oldBytes = nullptr) {
    const std::string backup = hostPath(backupDosName);
    if (backup.empty()) return false;
    struct stat b;
    if (stat(backup.c_str(), &b) == 0 && b.st_dev == old.st_dev && b.st_ino == old.st_ino)
        return false;
    const auto [dir, base] = splitPath(backup);
    if (oldBytes) return replaceWithBytes(backup, *oldBytes, old.st_mode);
    std::string temp;
    const int fd = makeTempFile(dir, base, temp);
    if (fd < 0) return false;
    ::close(fd);
    unlink(temp.c_str());
    const bool made =
        link(target.c_str(), temp.c_str()) == 0 || copyFile(target, temp, old.st_mode);
    if (made && rename(temp.c_str(), backup.c_str()) == 0) return true;
    unlink(temp.c_str());
    return false;
}

// The file to save, its links followed, and what it was before.
struct Target {
    std::string path;
    std::string dir;  // with its trailing "/"
    std::string base;
    struct stat old {};
    bool existed = false;
    bool throughLink = false;  // the name is a symbolic link
};

// makeBackup, where running out of memory only costs the backup: the temporary
// file already written must still be renamed or removed.
bool backupOrNone(const Target& t, const std::string& backupDosName,
                  const std::string* oldBytes = nullptr) {
    try {
        return makeBackup(t.path, t.old, backupDosName, oldBytes);
    } catch (const std::bad_alloc&) {
        return false;
    }
}

// 0, or the errno that stops the save before anything is written.
int findTarget(const std::string& dosName, LinkRule rule, Target& t) {
    if (dosName.empty()) return ENOENT;
    t.path = hostPath(dosName);
    if (t.path.empty()) return ENOENT;
    const std::string named = t.path;
    if (!followLinks(t.path)) return errno;
    t.throughLink = t.path != named;
    const auto [dir, base] = splitPath(t.path);
    t.dir = dir;
    t.base = base;
    t.existed = stat(t.path.c_str(), &t.old) == 0;
    if (rule == LinkRule::kOwnFileOnly && t.throughLink &&
        (!t.existed || !S_ISREG(t.old.st_mode) || t.old.st_uid != geteuid()))
        return EPERM;
    if (t.existed && !S_ISREG(t.old.st_mode)) return S_ISDIR(t.old.st_mode) ? EISDIR : EINVAL;
    if (t.existed && !writableFile(t.path, t.old)) return EACCES;
    return 0;
}

// The file's bytes from its start, and nothing after them: 0 or the errno.
int putBytes(int fd, const std::string& bytes) {
    if (lseek(fd, 0, SEEK_SET) != 0) return errno;
    if (!writeAll(fd, bytes.data(), bytes.size())) return errno;
    if (ftruncate(fd, static_cast<off_t>(bytes.size())) != 0) return errno;
    if (fsync(fd) != 0) return errno;
    return 0;
}

// The whole of the open file: 0 or the errno.
int readOldBytes(int fd, std::string& oldBytes) {
    struct stat now;
    if (fstat(fd, &now) != 0) return errno;
    if (!S_ISREG(now.st_mode)) return EINVAL;
    if (!readAll(fd, oldBytes)) return errno;
    return 0;
}

// The old text of a file about to be written in place, in a file of its own in the
// state folder, on disk before the write begins: what is left of the old text when
// the program or the machine stops half-way through the write. The copy's host
// path, or "" when none could be made.
std::string keepOldCopy(const std::string& base, const std::string& bytes) {
    const std::string folder = stateFolder();
    if (folder.empty()) return "";
    std::string path = folder + "/" + base + kOldCopyMarker + std::string(kTempLetters, 'X');
    const int fd = mkostemp(path.data(), O_CLOEXEC);  // mode 0600
    if (fd < 0) return "";
    bool ok = writeAll(fd, bytes.data(), bytes.size()) && fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    if (!ok) {
        unlink(path.c_str());
        return "";
    }
    syncDirectory(folder);
    return path;
}

// Where no new file can stand in for the old one: the same file written over, so
// that its other links, owner, group and mode stay. The old bytes are read first,
// kept in the state folder until the new ones are on disk, and put back when the
// write fails; the backup can only be a copy of them.
SaveResult saveInPlace(const Target& t, const std::string& text, const std::string& backupDosName) {
    SaveResult result;
    result.inPlace = true;
    const int fd = ::open(t.path.c_str(), O_RDWR | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return failure(result, errno);
    std::string oldBytes;
    std::string copy;
    int error = 0;
    try {
        error = readOldBytes(fd, oldBytes);
        if (error == 0) copy = keepOldCopy(t.base, oldBytes);
    } catch (const std::bad_alloc&) {
        error = ENOMEM;  // nothing written yet: the old bytes did not fit in memory
    }
    // Without a copy the backup, made first, holds the old text during the write.
    if (error == 0 && copy.empty() && !backupDosName.empty())
        result.backupMade = backupOrNone(t, backupDosName, &oldBytes);
    if (error == 0) {
        if (inPlaceHook) inPlaceHook(t.path);
        error = putBytes(fd, text);
        // When even putting the old bytes back fails, the copy is all that is left
        // of them: it stays, and the caller learns where.
        if (error != 0 && putBytes(fd, oldBytes) != 0 && !copy.empty()) {
            result.oldTextCopy = copy;
            copy.clear();
        }
    }
    if (::close(fd) != 0 && error == 0) error = errno;
    if (!copy.empty()) unlink(copy.c_str());
    if (error != 0) return failure(result, error);
    if (!backupDosName.empty() && !result.backupMade)
        result.backupMade = backupOrNone(t, backupDosName, &oldBytes);
    result.backupFailed = !backupDosName.empty() && !result.backupMade;
    result.saved = true;
    return result;
}

// removeLeftovers for the file and its backup. A backup's temporary file may be a
// hard link to the file itself, so the file's link count is read again after.
void clearLeftovers(Target& t, const std::string& backupDosName) {
    removeLeftovers(t.dir, t.base);
    if (!backupDosName.empty()) {
        const std::string backup = hostPath(backupDosName);
        if (!backup.empty()) {
            const auto [dir, base] = splitPath(backup);
            removeLeftovers(dir, base);
        }
    }
    if (t.existed) t.existed = stat(t.path.c_str(), &t.old) == 0;
}

// The temporary file takes the old file's owner and group, or says it cannot:
// only root may give a file away, and a group only to one of its members.
bool tookOwner(int fd, const struct stat& old) {
    // Owner first: chown clears set-id bits that the chmod then restores.
    if (fchown(fd, old.st_uid, old.st_gid) != 0) return false;
    struct stat now;
    return fstat(fd, &now) == 0 && now.st_uid == old.st_uid && now.st_gid == old.st_gid;
}

SaveResult saveBytes(const std::string& dosName, const std::string& text,
                     const std::string& backupDosName, LinkRule rule = LinkRule::kFollow) {
    SaveResult result;
    Target t;
    if (const int error = findTarget(dosName, rule, t)) return failure(result, error);
    clearLeftovers(t, backupDosName);
    // A rename would part the other hard links from the new text.
    if (t.existed && t.old.st_nlink > 1) return saveInPlace(t, text, backupDosName);

    std::string temp;
    const int fd = makeTempFile(t.dir, t.base, temp);
    if (fd < 0 && t.existed) return saveInPlace(t, text, backupDosName);  // folder not ours
    if (fd < 0) return failure(result, errno);
    if (t.existed && !tookOwner(fd, t.old)) {
        ::close(fd);
        unlink(temp.c_str());
        return saveInPlace(t, text, backupDosName);
    }
    int error = 0;
    if (!writeAll(fd, text.data(), text.size()) || fsync(fd) != 0) error = errno;
    const mode_t mode = t.existed ? t.old.st_mode & 07777 : 0666 & ~currentUmask();
    if (error == 0 && fchmod(fd, mode) != 0) error = errno;
    if (::close(fd) != 0 && error == 0) error = errno;
    if (error != 0) {
        unlink(temp.c_str());
        return failure(result, error);
    }
    // Only now, with the new text safely on disk, does the old file become the
    // backup: a failed write leaves an older backup as it was.
    if (t.existed && !backupDosName.empty()) {
        result.backupMade = backupOrNone(t, backupDosName);
        result.backupFailed = !result.backupMade;
    }
    if (rename(temp.c_str(), t.path.c_str()) != 0) {
        error = errno;
        unlink(temp.c_str());
        return failure(result, error);
    }
    syncDirectory(t.dir);  // the rename itself must survive a crash too
    result.saved = true;
    return result;
}

// Memory for the joined text may run out; that is a failed save, never an abort.
template <typename Lines>
SaveResult saveLines(const std::string& dosName, const Lines& lines,
                     const std::string& backupDosName) {
    try {
        return saveBytes(dosName, joinDosLines(lines), backupDosName);
    } catch (const std::bad_alloc&) {
        return failure(SaveResult{}, ENOMEM);
    }
}

}  // namespace

SaveResult saveTextFile(const std::string& dosName, std::span<const char* const> lines,
                        const std::string& backupDosName) {
    return saveLines(dosName, lines, backupDosName);
}

SaveResult saveTextFile(const std::string& dosName, const std::vector<std::string>& lines,
                        const std::string& backupDosName) {
    return saveLines(dosName, lines, backupDosName);
}

SaveResult saveFileBytes(const std::string& dosName, const std::string& bytes, LinkRule rule) {
    try {
        return saveBytes(dosName, bytes, std::string(), rule);
    } catch (const std::bad_alloc&) {
        return failure(SaveResult{}, ENOMEM);
    }
}

LinkLead whereLinkLeads(const std::string& dosName) {
    std::string path = existingHostPath(dosName);
    struct stat st;
    if (path.empty() || lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
        return LinkLead::kNoLink;
    if (!followLinks(path) || stat(path.c_str(), &st) != 0) return LinkLead::kNothing;
    if (!S_ISREG(st.st_mode)) return LinkLead::kNotAFile;
    if (st.st_uid != geteuid()) return LinkLead::kOthersFile;
    return LinkLead::kOwnFile;
}

bool changedOnDisk(const std::string& dosName, const FileStamp& asRead) {
    if (!asRead.known) return false;
    std::string path = hostPath(dosName);
    struct stat st;
    // Gone, or the name now leads to another file (replaced, or a link put there).
    if (path.empty() || !followLinks(path) || stat(path.c_str(), &st) != 0) return true;
    if (static_cast<uint64_t>(st.st_dev) != asRead.device ||
        static_cast<uint64_t>(st.st_ino) != asRead.inode || !S_ISREG(st.st_mode))
        return true;
    if (static_cast<uint64_t>(st.st_size) != asRead.size) return true;
    // The same file and length: its bytes tell. A file that can no longer be read
    // is judged by its modification time.
    const bool sameTime = st.st_mtim.tv_sec == asRead.modifiedSeconds &&
                          st.st_mtim.tv_nsec == asRead.modifiedNanoseconds;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return !sameTime;
    ContentHash hash;
    char chunk[65536];
    ssize_t n;
    while ((n = ::read(fd, chunk, sizeof chunk)) != 0) {
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) break;
        hash.add(chunk, static_cast<size_t>(n));
    }
    ::close(fd);
    if (n < 0) return !sameTime;
    return hash.value() != asRead.hash;
}

void setInPlaceHook(InPlaceHook hook) {
    inPlaceHook = std::move(hook);
}

SaveResult saveNewTextFile(const std::string& dosName, std::span<const char* const> lines,
                           std::string& writtenDosName) {
    writtenDosName.clear();
    try {
        const std::string text = joinDosLines(lines);
        for (int n = 0; n <= kMaxNewFileNumber; ++n) {
            const std::string name = n == 0 ? dosName : dosName + "." + std::to_string(n);
            // The name resolves to an existing entry in any letter case, so such an
            // entry is taken as well as one spelt alike.
            const std::string host = existingHostPath(name);
            if (host.empty()) return failure(SaveResult{}, ENOENT);
            const int fd =
                ::open(host.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
            if (fd < 0 && errno == EEXIST) continue;
            if (fd < 0) return failure(SaveResult{}, errno);
            int error = 0;
            if (!writeAll(fd, text.data(), text.size()) || fsync(fd) != 0) error = errno;
            if (::close(fd) != 0 && error == 0) error = errno;
            if (error != 0) {
                unlink(host.c_str());
                return failure(SaveResult{}, error);
            }
            writtenDosName = name;
            SaveResult result;
            result.saved = true;
            return result;
        }
        return failure(SaveResult{}, EEXIST);
    } catch (const std::bad_alloc&) {
        return failure(SaveResult{}, ENOMEM);
    }
}

}  // namespace platform
