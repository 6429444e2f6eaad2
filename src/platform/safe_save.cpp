#include "platform/safe_save.h"

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <map>
#include <new>
#include <utility>

#include "platform/dos_drives.h"
#include "platform/dos_text_mode.h"
#include "platform/file_io.h"
#include "platform/file_services.h"
#include "platform/state_folder.h"

namespace platform {

namespace {

// Every call that reads or changes the disk goes through the table a test may
// replace.
const FileServices& io() {
    return fileServices();
}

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

// Global because the save path has no object to hold it; tests set it to fail a
// write in place.
InPlaceHook inPlaceHook;

// Temporary files, and copies no longer needed, that could not be removed when the
// save was done with them: tried again as the program ends.
std::vector<std::string> unremoved;

void removeTemporary(const std::string& path) {
    if (io().unlink(path.c_str()) != 0 && errno != ENOENT) {
        try {
            unremoved.push_back(path);
        } catch (const std::bad_alloc&) {
            // Left for a later save of the file to clear.
        }
    }
}

// A new, empty temporary file for base in dir ("" or ending in "/"), open for writing;
// its name goes to temp. -1 with errno set when none could be made.
int makeTempFile(const std::string& dir, const std::string& base, std::string& temp) {
    temp = dir + base + kTempMarker + std::string(kTempLetters, 'X');
    return io().mkostemp(temp.data(), O_CLOEXEC);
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
    const int dfd = io().open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
    if (dfd >= 0) {
        io().fsync(dfd);
        io().close(dfd);
    }
}

std::pair<std::string, std::string> splitPath(const std::string& path) {
    const size_t slash = path.rfind('/') + 1;
    return {path.substr(0, slash), path.substr(slash)};
}

// The file a path finally names, following symbolic links (also a dangling one,
// whose target is then created). False with errno set when a link cannot be read
// or it cannot be told whether the name is one: a link taken for the file would be
// replaced by it. othersLink, when given, is set when a link on the way belongs to
// another user than the one running the program.
bool followLinks(std::string& path, bool* othersLink = nullptr) {
    if (othersLink) *othersLink = false;
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st;
        if (io().lstat(path.c_str(), &st) != 0) return errno == ENOENT || errno == ENOTDIR;
        if (!S_ISLNK(st.st_mode)) return true;
        if (othersLink && st.st_uid != geteuid()) *othersLink = true;
        char buffer[PATH_MAX];
        const ssize_t n = io().readlink(path.c_str(), buffer, sizeof buffer - 1);
        if (n <= 0) return false;
        std::string target(buffer, static_cast<size_t>(n));
        if (target[0] != '/') target.insert(0, path, 0, path.rfind('/') + 1);
        path = target;
    }
    errno = ELOOP;
    return false;
}

bool copyFile(const std::string& from, const std::string& to, mode_t mode) {
    const int in = io().open(from.c_str(), O_RDONLY | O_CLOEXEC, 0);
    if (in < 0) return false;
    std::string data;
    const bool read = readAll(in, data);
    io().close(in);
    if (!read) return false;
    const int out = io().open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode & 07777);
    if (out < 0) return false;
    bool ok = writeAll(out, data.data(), data.size()) && io().fsync(out) == 0;
    ok = io().close(out) == 0 && ok;
    if (!ok) removeTemporary(to);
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
    bool ok = io().fchmod(fd, mode & 07777) == 0 && writeAll(fd, bytes.data(), bytes.size()) &&
              io().fsync(fd) == 0;
    ok = io().close(fd) == 0 && ok;
    if (ok && io().rename(temp.c_str(), name.c_str()) == 0) {
        syncDirectory(dir);
        return true;
    }
    removeTemporary(temp);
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
    bool othersLink = false;   // a link on the way is another user's
};

// The host path of the backup, or "" when there can be none: no such folder, or
// the name is already another name of the file itself.
std::string backupPath(const Target& t, const std::string& backupDosName) {
    std::string backup = hostPath(backupDosName);
    struct stat b;
    if (!backup.empty() && io().stat(backup.c_str(), &b) == 0 && b.st_dev == t.old.st_dev &&
        b.st_ino == t.old.st_ino)
        backup.clear();
    return backup;
}

// The old file under a temporary name beside the backup's: a hard link, or a copy
// where the file system has no links. It replaces an older backup only once the
// new text is in place (commitBackup): a failed save leaves the older backup as it
// was, and the file no second name that would make the next save write in place.
struct PendingBackup {
    std::string temp;  // "" when none could be made
    std::string path;  // the backup's own
};

PendingBackup prepareBackup(const Target& t, const std::string& backupDosName) {
    PendingBackup b;
    b.path = backupPath(t, backupDosName);
    if (b.path.empty()) return b;
    const auto [dir, base] = splitPath(b.path);
    std::string temp;
    const int fd = makeTempFile(dir, base, temp);
    if (fd < 0) return b;
    io().close(fd);
    io().unlink(temp.c_str());  // only the name was wanted: link makes it anew
    if (io().link(t.path.c_str(), temp.c_str()) == 0 || copyFile(t.path, temp, t.old.st_mode))
        b.temp = std::move(temp);
    else
        removeTemporary(temp);
    return b;
}

bool commitBackup(const PendingBackup& b) {
    if (io().rename(b.temp.c_str(), b.path.c_str()) == 0) return true;
    removeTemporary(b.temp);
    return false;
}

// The backup of a file written in place: its old bytes, read before the write (a
// link would see the new text), in a new file renamed over an older backup. Running
// out of memory only costs the backup.
bool backupOfBytes(const Target& t, const std::string& backupDosName, const std::string& oldBytes) {
    try {
        const std::string backup = backupPath(t, backupDosName);
        return !backup.empty() && replaceWithBytes(backup, oldBytes, t.old.st_mode);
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
    if (!followLinks(t.path, &t.othersLink)) return errno;
    t.throughLink = t.path != named;
    const auto [dir, base] = splitPath(t.path);
    t.dir = dir;
    t.base = base;
    t.existed = io().stat(t.path.c_str(), &t.old) == 0;
    // A file that cannot be looked at is no new file: saved as one it would lose
    // its backup, permissions and other links.
    if (!t.existed && errno != ENOENT) return errno;
    // Through a link only when the link and the file both are the user's own: a link
    // planted by another user must not lead a write to a file of the user's.
    if (t.throughLink && (t.othersLink || (t.existed && t.old.st_uid != geteuid()))) return EPERM;
    if (rule == LinkRule::kOwnFileOnly && t.throughLink && (!t.existed || !S_ISREG(t.old.st_mode)))
        return EPERM;
    if (t.existed && !S_ISREG(t.old.st_mode)) return S_ISDIR(t.old.st_mode) ? EISDIR : EINVAL;
    if (t.existed && !writableFile(t.path, t.old)) return EACCES;
    return 0;
}

// An open file written over: its length, and whether any of its bytes changed.
struct Overwrite {
    size_t length = 0;
    bool touched = false;
};

// The file's bytes from its start, and nothing after them: 0 or the errno. A
// length already right is not cut again.
int putBytes(int fd, const std::string& bytes, Overwrite& file) {
    if (io().lseek(fd, 0, SEEK_SET) != 0) return errno;
    size_t written = 0;
    const bool whole = writeAll(fd, bytes.data(), bytes.size(), &written);
    const int error = errno;
    if (written > 0) file.touched = true;
    file.length = std::max(file.length, written);
    if (!whole) return error;
    if (file.length > bytes.size()) {
        if (io().ftruncate(fd, static_cast<off_t>(bytes.size())) != 0) return errno;
        file.touched = true;
        file.length = bytes.size();
    }
    if (io().fsync(fd) != 0) return errno;
    return 0;
}

// Files that a write in place left damaged, their old bytes not put back: what
// the file was then, and where its old text is (a copy in the state folder, or the
// backup). Saved again while still so, the file's old text is taken from there, not
// from the damaged file: for the backup, the copy and what is put back if this
// write fails too.
struct Damaged {
    std::string oldTextAt;
    struct stat left {};
    bool leftKnown = false;
};
std::map<std::string, Damaged> damagedFiles;

void noteDamaged(const std::string& path, int fd, const std::string& oldTextAt) {
    try {
        Damaged& d = damagedFiles[path];
        d.oldTextAt = oldTextAt;
        d.leftKnown = io().fstat(fd, &d.left) == 0;
    } catch (const std::bad_alloc&) {
        // The user is told where the old text is all the same.
    }
}

bool sameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino && a.st_size == b.st_size &&
           a.st_mtim.tv_sec == b.st_mtim.tv_sec && a.st_mtim.tv_nsec == b.st_mtim.tv_nsec;
}

// True with oldBytes replaced by the old text kept for the file, when an earlier
// write left it damaged and it is still as that write left it (not mended or
// changed by hand since). A kept text that cannot be read leaves oldBytes as they
// were.
bool oldTextKept(const Target& t, std::string& oldBytes) {
    const auto found = damagedFiles.find(t.path);
    if (found == damagedFiles.end()) return false;
    if (found->second.leftKnown && !sameFile(found->second.left, t.old)) {
        damagedFiles.erase(found);
        return false;
    }
    const int fd = io().open(found->second.oldTextAt.c_str(), O_RDONLY | O_CLOEXEC, 0);
    if (fd < 0) return false;
    std::string kept;
    const bool read = readAll(fd, kept);
    io().close(fd);
    if (read) oldBytes.swap(kept);
    return read;
}

// The whole of the open file: 0 or the errno.
int readOldBytes(int fd, std::string& oldBytes) {
    struct stat now;
    if (io().fstat(fd, &now) != 0) return errno;
    if (!S_ISREG(now.st_mode)) return EINVAL;
    if (!readAll(fd, oldBytes)) return errno;
    return 0;
}

// The old text of a file about to be written in place, in a file of its own in the
// state folder, on disk before the write begins: what is left of the old text when
// the program or the machine stops half-way through the write. 0 with the copy's
// host path in path, or the errno that stopped it.
int keepOldCopy(const std::string& base, const std::string& bytes, std::string& path) {
    path.clear();
    const std::string folder = stateFolder();
    if (folder.empty()) return errno != 0 ? errno : ENOENT;
    std::string name = folder + "/" + base + kOldCopyMarker + std::string(kTempLetters, 'X');
    const int fd = io().mkostemp(name.data(), O_CLOEXEC);  // mode 0600
    if (fd < 0) return errno;
    int error = 0;
    if (!writeAll(fd, bytes.data(), bytes.size()) || io().fsync(fd) != 0) error = errno;
    if (io().close(fd) != 0 && error == 0) error = errno;
    if (error != 0) {
        removeTemporary(name);
        return error;
    }
    syncDirectory(folder);
    path = name;
    return 0;
}

// Where no new file can stand in for the old one: the same file written over, so
// that its other links, owner, group and mode stay. The old bytes are read first,
// kept in the state folder until the new ones are on disk, and put back when the
// write fails; the backup can only be a copy of them.
SaveResult saveInPlace(const Target& t, const std::string& text, const std::string& backupDosName,
                       WithoutOldCopy without) {
    SaveResult result;
    result.inPlace = true;
    const int fd = io().open(t.path.c_str(), O_RDWR | O_CLOEXEC | O_NONBLOCK, 0);
    if (fd < 0) return failure(result, errno);
    std::string oldBytes;
    std::string copy;
    int error = 0;
    int copyError = 0;
    try {
        error = readOldBytes(fd, oldBytes);
        // A file an earlier write left damaged: its old text is the one kept then.
        if (error == 0) oldTextKept(t, oldBytes);
        if (error == 0) copyError = keepOldCopy(t.base, oldBytes, copy);
    } catch (const std::bad_alloc&) {
        error = ENOMEM;  // nothing written yet: the old bytes did not fit in memory
    }
    // Without a copy the backup, made first, holds the old text during the write.
    // Without either the file is not written over unless the user said so: a write
    // that fails, or a machine that stops, half-way would leave the old text nowhere.
    if (error == 0 && copy.empty()) {
        if (!backupDosName.empty()) result.backupMade = backupOfBytes(t, backupDosName, oldBytes);
        if (!result.backupMade && without == WithoutOldCopy::kRefuse) {
            error = copyError;
            result.oldTextUnkept = true;
        }
    }
    if (error == 0) {
        if (inPlaceHook) inPlaceHook(t.path);
        Overwrite file{oldBytes.size()};
        error = putBytes(fd, text, file);
        // When even putting the old bytes back fails, the copy (or the backup made
        // in its stead) is all that is left of them: it stays, and the caller
        // learns where. A write that changed nothing needs nothing put back.
        if (error != 0 && file.touched && putBytes(fd, oldBytes, file) != 0) {
            result.oldTextCopy = copy.empty() ? hostPath(backupDosName) : copy;
            copy.clear();
            noteDamaged(t.path, fd, result.oldTextCopy);
        }
    }
    // The new bytes are synced: a close that reports an error cannot undo them.
    io().close(fd);
    if (!copy.empty()) removeTemporary(copy);
    if (error != 0) return failure(result, error);
    damagedFiles.erase(t.path);
    if (!backupDosName.empty() && !result.backupMade)
        result.backupMade = backupOfBytes(t, backupDosName, oldBytes);
    result.backupFailed = !backupDosName.empty() && !result.backupMade;
    result.saved = true;
    return result;
}

// removeLeftovers for the file and its backup. A backup's temporary file may be a
// hard link to the file itself, so the file's link count is read again after: 0,
// or the errno of that.
int clearLeftovers(Target& t, const std::string& backupDosName) {
    removeLeftovers(t.dir, t.base);
    if (!backupDosName.empty()) {
        const std::string backup = hostPath(backupDosName);
        if (!backup.empty()) {
            const auto [dir, base] = splitPath(backup);
            removeLeftovers(dir, base);
        }
    }
    if (t.existed && io().stat(t.path.c_str(), &t.old) != 0) return errno;
    return 0;
}

// The temporary file takes the old file's owner and group, or says it cannot:
// only root may give a file away, and a group only to one of its members.
bool tookOwner(int fd, const struct stat& old) {
    // Owner first: chown clears set-id bits that the chmod then restores.
    if (io().fchown(fd, old.st_uid, old.st_gid) != 0) return false;
    struct stat now;
    return io().fstat(fd, &now) == 0 && now.st_uid == old.st_uid && now.st_gid == old.st_gid;
}

SaveResult saveBytes(const std::string& dosName, const std::string& text,
                     const std::string& backupDosName, LinkRule rule = LinkRule::kFollow,
                     WithoutOldCopy without = WithoutOldCopy::kRefuse) {
    SaveResult result;
    Target t;
    if (const int error = findTarget(dosName, rule, t)) return failure(result, error);
    if (const int error = clearLeftovers(t, backupDosName)) return failure(result, error);
    // A rename would part the other hard links from the new text.
    if (t.existed && t.old.st_nlink > 1) return saveInPlace(t, text, backupDosName, without);

    // A file an earlier write in place left damaged: its backup is made of the old
    // text kept then, not of the damaged file.
    std::string kept;
    const bool damaged = t.existed && !backupDosName.empty() && oldTextKept(t, kept);

    std::string temp;
    const int fd = makeTempFile(t.dir, t.base, temp);
    if (fd < 0 && t.existed)
        return saveInPlace(t, text, backupDosName, without);  // folder not ours
    if (fd < 0) return failure(result, errno);
    if (t.existed && !tookOwner(fd, t.old)) {
        io().close(fd);
        removeTemporary(temp);
        return saveInPlace(t, text, backupDosName, without);
    }
    int error = 0;
    if (!writeAll(fd, text.data(), text.size()) || io().fsync(fd) != 0) error = errno;
    const mode_t mode = t.existed ? t.old.st_mode & 07777 : 0666 & ~currentUmask();
    if (error == 0 && io().fchmod(fd, mode) != 0) error = errno;
    if (io().close(fd) != 0 && error == 0) error = errno;
    if (error != 0) {
        removeTemporary(temp);
        return failure(result, error);
    }
    // Only now, with the new text safely on disk, is the old file kept for the
    // backup; it becomes the backup once the new text has its name.
    PendingBackup backup;
    if (t.existed && !backupDosName.empty() && !damaged) {
        try {
            backup = prepareBackup(t, backupDosName);
        } catch (const std::bad_alloc&) {
            // Running out of memory only costs the backup: the new text is written.
        }
    }
    if (io().rename(temp.c_str(), t.path.c_str()) != 0) {
        error = errno;
        removeTemporary(temp);
        if (!backup.temp.empty()) removeTemporary(backup.temp);
        return failure(result, error);
    }
    syncDirectory(t.dir);  // the rename itself must survive a crash too
    damagedFiles.erase(t.path);
    if (!backup.temp.empty()) result.backupMade = commitBackup(backup);
    if (damaged) result.backupMade = backupOfBytes(t, backupDosName, kept);
    result.backupFailed = t.existed && !backupDosName.empty() && !result.backupMade;
    result.saved = true;
    return result;
}

// Memory for the joined text may run out; that is a failed save, never an abort.
template <typename Lines>
SaveResult saveLines(const std::string& dosName, const Lines& lines,
                     const std::string& backupDosName, WithoutOldCopy without) {
    try {
        return saveBytes(dosName, joinDosLines(lines), backupDosName, LinkRule::kFollow, without);
    } catch (const std::bad_alloc&) {
        return failure(SaveResult{}, ENOMEM);
    }
}

}  // namespace

SaveResult saveTextFile(const std::string& dosName, std::span<const char* const> lines,
                        const std::string& backupDosName, WithoutOldCopy without) {
    return saveLines(dosName, lines, backupDosName, without);
}

SaveResult saveTextFile(const std::string& dosName, const std::vector<std::string>& lines,
                        const std::string& backupDosName, WithoutOldCopy without) {
    return saveLines(dosName, lines, backupDosName, without);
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
    if (path.empty() || io().lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
        return LinkLead::kNoLink;
    bool othersLink = false;
    if (!followLinks(path, &othersLink) || io().stat(path.c_str(), &st) != 0)
        return LinkLead::kNothing;
    if (othersLink) return LinkLead::kOthersLink;
    if (!S_ISREG(st.st_mode)) return LinkLead::kNotAFile;
    if (st.st_uid != geteuid()) return LinkLead::kOthersFile;
    return LinkLead::kOwnFile;
}

bool changedOnDisk(const std::string& dosName, const FileStamp& asRead) {
    if (!asRead.known) return false;
    std::string path = hostPath(dosName);
    struct stat st;
    // Gone, or the name now leads to another file (replaced, or a link put there).
    if (path.empty() || !followLinks(path) || io().stat(path.c_str(), &st) != 0) return true;
    if (static_cast<uint64_t>(st.st_dev) != asRead.device ||
        static_cast<uint64_t>(st.st_ino) != asRead.inode || !S_ISREG(st.st_mode))
        return true;
    if (static_cast<uint64_t>(st.st_size) != asRead.size) return true;
    // The same file and length: its bytes tell. A file that can no longer be read
    // is judged by its modification time.
    const bool sameTime = st.st_mtim.tv_sec == asRead.modifiedSeconds &&
                          st.st_mtim.tv_nsec == asRead.modifiedNanoseconds;
    const int fd = io().open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK, 0);
    if (fd < 0) return !sameTime;
    ContentHash hash;
    char chunk[65536];
    ssize_t n;
    while ((n = io().read(fd, chunk, sizeof chunk)) != 0) {
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) break;
        hash.add(chunk, static_cast<size_t>(n));
    }
    io().close(fd);
    if (n < 0) return !sameTime;
    return hash.value() != asRead.hash;
}

OnDisk whatIsOnDisk(const std::string& dosName, const FileStamp& asRead) {
    using Kind = OnDisk::Kind;
    OnDisk now;
    if (!asRead.known) return now;
    std::string path = hostPath(dosName);
    struct stat st;
    if (path.empty() || io().lstat(path.c_str(), &st) != 0) {
        // A name that cannot be looked at may still be there: only "no such" is gone.
        now.kind =
            path.empty() || errno == ENOENT || errno == ENOTDIR ? Kind::kGone : Kind::kChanged;
        return now;
    }
    if (S_ISLNK(st.st_mode)) {
        char buffer[PATH_MAX];
        const ssize_t n = io().readlink(path.c_str(), buffer, sizeof buffer - 1);
        struct stat target;
        // A link to the file read (there when it was read, it may well be): as a file.
        if (n > 0 && followLinks(path) && io().stat(path.c_str(), &target) == 0 &&
            static_cast<uint64_t>(target.st_dev) == asRead.device &&
            static_cast<uint64_t>(target.st_ino) == asRead.inode) {
            now.kind = changedOnDisk(dosName, asRead) ? Kind::kChanged : Kind::kAsRead;
            return now;
        }
        now.kind = Kind::kLink;
        if (n > 0) now.linkText.assign(buffer, static_cast<size_t>(n));
        return now;
    }
    if (S_ISDIR(st.st_mode)) {
        now.kind = Kind::kFolder;
    } else if (!S_ISREG(st.st_mode)) {
        now.kind = Kind::kNotAFile;
    } else if (static_cast<uint64_t>(st.st_dev) != asRead.device ||
               static_cast<uint64_t>(st.st_ino) != asRead.inode) {
        now.kind = Kind::kOtherFile;
    } else if (changedOnDisk(dosName, asRead)) {
        now.kind = Kind::kChanged;
    }
    return now;
}

void removeLeftTemporaries() {
    std::vector<std::string> left;
    left.swap(unremoved);
    for (const std::string& path : left) removeTemporary(path);
}

void setInPlaceHook(InPlaceHook hook) {
    inPlaceHook = std::move(hook);
}

void forgetDamagedFiles() {
    damagedFiles.clear();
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
                io().open(host.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
            if (fd < 0 && errno == EEXIST) continue;
            if (fd < 0) return failure(SaveResult{}, errno);
            int error = 0;
            if (!writeAll(fd, text.data(), text.size()) || io().fsync(fd) != 0) error = errno;
            if (io().close(fd) != 0 && error == 0) error = errno;
            if (error != 0) {
                removeTemporary(host);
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
