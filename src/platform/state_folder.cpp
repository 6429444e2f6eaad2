#include "platform/state_folder.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "platform/file_services.h"

namespace platform {

namespace {

// Every call that reads or changes the disk goes through the table a test may
// replace.
const FileServices& io() {
    return fileServices();
}

constexpr const char* kFolderName = "morvante";

std::string homeFolder() {
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/') return home;
    const passwd* account = getpwuid(getuid());
    if (account && account->pw_dir && account->pw_dir[0] == '/') return account->pw_dir;
    return "";
}

void dropTrailingSlashes(std::string& path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
}

// mkdir -p: every missing folder on the way, readable by the user only, as the
// base folders of the XDG layout are made. Links on the way are the user's own
// arrangement and are followed.
bool makeFolders(const std::string& path) {
    for (size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
        const std::string part = path.substr(0, slash);
        if (io().mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
        if (slash == std::string::npos) break;
    }
    struct stat st;
    if (io().stat(path.c_str(), &st) != 0) return false;
    if (!S_ISDIR(st.st_mode)) {
        errno = ENOTDIR;
        return false;
    }
    return true;
}

}  // namespace

std::string stateFolderPath() {
    std::string base;
    const char* xdg = std::getenv("XDG_STATE_HOME");
    // The XDG rule: a relative path in the variable is invalid and is ignored.
    if (xdg && xdg[0] == '/') {
        base = xdg;
    } else {
        base = homeFolder();
        if (base.empty()) return "";
        dropTrailingSlashes(base);
        base += "/.local/state";
    }
    dropTrailingSlashes(base);
    if (base == "/") base.clear();
    return base + "/" + kFolderName;
}

std::string stateFolder() {
    std::string path = stateFolderPath();
    if (path.empty()) {
        errno = ENOENT;
        return "";
    }
    const std::string parent = path.substr(0, path.rfind('/'));
    if (!parent.empty() && !makeFolders(parent)) return "";
    const int parentFd =
        io().open(parent.empty() ? "/" : parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
    if (parentFd < 0) return "";
    bool made = io().mkdirat(parentFd, kFolderName, 0700) == 0;
    if (!made && errno != EEXIST) {
        const int error = errno;
        io().close(parentFd);
        errno = error;
        return "";
    }
    // O_NOFOLLOW: a link planted at the name fails here instead of being used.
    const int fd =
        io().openat(parentFd, kFolderName, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC, 0);
    int error = fd < 0 ? errno : 0;
    struct stat st;
    // With O_DIRECTORY a link reads as "not a directory": say what it is.
    if (error == ENOTDIR && fstatat(parentFd, kFolderName, &st, AT_SYMLINK_NOFOLLOW) == 0 &&
        S_ISLNK(st.st_mode))
        error = ELOOP;
    io().close(parentFd);
    if (fd >= 0) {
        const bool known = io().fstat(fd, &st) == 0;
        if (known && st.st_uid != geteuid()) {
            error = EPERM;
        } else if (!known || (made && io().fchmod(fd, 0700) != 0)) {
            // A umask that takes the owner's own bits would leave it unusable.
            error = errno;
        }
        io().close(fd);
    }
    if (error != 0) {
        errno = error;  // a link at the name gives ELOOP, a file ENOTDIR
        return "";
    }
    return path;
}

}  // namespace platform
