#include "platform/safe_save.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "platform/dos_drives.h"
#include "platform/dos_text_mode.h"
#include "platform/file_io.h"

namespace platform {

namespace {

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

// The old file under the backup name, replacing an older backup in one step: a
// hard link made under a temporary name and renamed over it (a copy where the
// file system has no links).
bool makeBackup(const std::string& target, const struct stat& old,
                const std::string& backupDosName) {
    const std::string backup = hostPath(backupDosName);
    if (backup.empty()) return false;
    struct stat b;
    if (stat(backup.c_str(), &b) == 0 && b.st_dev == old.st_dev && b.st_ino == old.st_ino)
        return false;
    const size_t slash = backup.rfind('/') + 1;
    std::string temp = backup.substr(0, slash) + "." + backup.substr(slash) + ".XXXXXX";
    const int fd = mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) return false;
    ::close(fd);
    unlink(temp.c_str());
    const bool made =
        link(target.c_str(), temp.c_str()) == 0 || copyFile(target, temp, old.st_mode);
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
    if (!followLinks(target)) return failure(result, errno);
    const std::string dir = target.substr(0, target.rfind('/') + 1);
    const std::string base = target.substr(target.rfind('/') + 1);

    struct stat old;
    const bool existed = stat(target.c_str(), &old) == 0;
    if (existed && !S_ISREG(old.st_mode))
        return failure(result, S_ISDIR(old.st_mode) ? EISDIR : EINVAL);
    if (existed && !writableFile(target, old)) return failure(result, EACCES);

    std::string temp = dir + "." + base + ".XXXXXX";
    const int fd = mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) return failure(result, errno);
    int error = 0;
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
    return saveBytes(dosName, joinDosLines(lines), backupDosName);
}

SaveResult saveTextFile(const std::string& dosName, const std::vector<std::string>& lines,
                        const std::string& backupDosName) {
    return saveBytes(dosName, joinDosLines(lines), backupDosName);
}

}  // namespace platform
