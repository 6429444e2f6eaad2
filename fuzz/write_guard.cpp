#include "fuzz/write_guard.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <limits.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <set>
#include <string>

// These definitions stand in front of the C library's (the executable's symbols come
// first); each checks its path and calls the library's own.

namespace write_guard {
namespace {

std::string allowed;  // with a trailing "/"
bool armed = false;
std::set<std::string> touchedAllowed;
// Whether a symbolic link may stand inside the allowed folder: one was made there
// (the folder held none when allowed). Until then a path inside it names what it
// says, and its folders need not be resolved.
bool linksInside = false;

template <typename F>
F real(const char* name) {
    static_assert(sizeof(F) == sizeof(void*));
    void* symbol = dlsym(RTLD_NEXT, name);
    if (!symbol) {
        fprintf(stderr, "write guard: no %s in the C library\n", name);
        abort();
    }
    F f;
    memcpy(&f, &symbol, sizeof f);
    return f;
}

// "/a/./b/../c" as "/a/c": the path need not exist.
std::string normalised(const std::string& path) {
    std::string out;
    size_t i = 0;
    while (i < path.size()) {
        size_t j = path.find('/', i);
        if (j == std::string::npos) j = path.size();
        const std::string part = path.substr(i, j - i);
        i = j + 1;
        if (part.empty() || part == ".") continue;
        if (part == "..") {
            const size_t cut = out.rfind('/');
            out.erase(cut == std::string::npos ? 0 : cut);
            continue;
        }
        out += "/" + part;
    }
    return out.empty() ? "/" : out;
}

std::string directoryOf(int dirfd) {
    if (dirfd == AT_FDCWD) {
        char buffer[PATH_MAX];
        return getcwd(buffer, sizeof buffer) ? buffer : "/";
    }
    char link[64];
    snprintf(link, sizeof link, "/proc/self/fd/%d", dirfd);
    char buffer[PATH_MAX];
    const ssize_t n = readlink(link, buffer, sizeof buffer - 1);
    if (n <= 0) return "/";
    buffer[n] = '\0';
    return buffer;
}

// The parent folder resolved where it exists, so that a link inside the scratch
// folder that leads out of it is seen for what it is.
std::string resolved(const std::string& path) {
    const size_t slash = path.rfind('/');
    const std::string parent = slash == 0 ? "/" : path.substr(0, slash);
    char buffer[PATH_MAX];
    if (realpath(parent.c_str(), buffer)) return std::string(buffer) + path.substr(slash);
    return path;
}

// What libFuzzer writes when a run crashes, times out or runs out of memory while
// the guard is armed: the input that did it, named crash-..., timeout-..., oom-...,
// leak-... or slow-unit-... after any prefix. The program never makes such names.
bool fuzzerArtifact(const char* path) {
    const char* base = strrchr(path, '/');
    base = base ? base + 1 : path;
    for (const char* kind : {"crash-", "timeout-", "oom-", "leak-", "slow-unit-"})
        if (strstr(base, kind)) return true;
    return false;
}

bool inside(const std::string& full) {
    return (full + "/").compare(0, allowed.size(), allowed) == 0;
}

void check(int dirfd, const char* path, const char* call) {
    if (!armed || !path || fuzzerArtifact(path)) return;
    std::string full = path;
    if (full.empty() || full[0] != '/') full = directoryOf(dirfd) + "/" + full;
    full = normalised(full);
    if (linksInside || !inside(full)) full = resolved(full);
    if (inside(full)) {
        touchedAllowed.insert(full);
        return;
    }
    armed = false;
    fprintf(stderr, "\n==write guard== %s(\"%s\") outside the scratch folder %s: %s\n", call, path,
            allowed.c_str(), full.c_str());
    abort();
}

// mkdir() of a name that is already there fails with EEXIST and changes nothing: the
// program makes its state folder as mkdir -p does, trying every folder on the way.
bool there(int dirfd, const char* path) {
    struct stat st;
    return path && fstatat(dirfd, path, &st, AT_SYMLINK_NOFOLLOW) == 0;
}

bool writes(int flags) {
    return (flags & (O_WRONLY | O_RDWR | O_CREAT | O_TRUNC)) != 0;
}

bool writes(const char* mode) {
    return mode && (strchr(mode, 'w') || strchr(mode, 'a') || strchr(mode, '+'));
}

// The mode of open() and its kin: the caller passes it only when the call may create
// a file, with O_CREAT or with the whole of O_TMPFILE (which holds O_DIRECTORY's bit,
// so O_DIRECTORY alone does not count), as the C library itself reads it.
mode_t modeArgument(int flags, va_list args) {
    const bool creates = (flags & O_CREAT) != 0 || (flags & O_TMPFILE) == O_TMPFILE;
    return creates ? va_arg(args, mode_t) : 0;
}

}  // namespace

void allow(const std::string& folder) {
    allowed = folder;
    if (allowed.empty() || allowed.back() != '/') allowed += '/';
}
void arm() {
    armed = true;
    touchedAllowed.clear();
}
void disarm() {
    armed = false;
}
bool touched() {
    return !touchedAllowed.empty();
}
const std::set<std::string>& touchedPaths() {
    return touchedAllowed;
}
void linkMade() {
    linksInside = true;
}

}  // namespace write_guard

using write_guard::check;

extern "C" {

int open(const char* path, int flags, ...) {
    va_list args;
    va_start(args, flags);
    const mode_t mode = write_guard::modeArgument(flags, args);
    va_end(args);
    if (write_guard::writes(flags)) check(AT_FDCWD, path, "open");
    static auto f = write_guard::real<int (*)(const char*, int, ...)>("open");
    return f(path, flags, mode);
}
int open64(const char* path, int flags, ...) {
    va_list args;
    va_start(args, flags);
    const mode_t mode = write_guard::modeArgument(flags, args);
    va_end(args);
    if (write_guard::writes(flags)) check(AT_FDCWD, path, "open64");
    static auto f = write_guard::real<int (*)(const char*, int, ...)>("open64");
    return f(path, flags, mode);
}
int openat(int dirfd, const char* path, int flags, ...) {
    va_list args;
    va_start(args, flags);
    const mode_t mode = write_guard::modeArgument(flags, args);
    va_end(args);
    if (write_guard::writes(flags)) check(dirfd, path, "openat");
    static auto f = write_guard::real<int (*)(int, const char*, int, ...)>("openat");
    return f(dirfd, path, flags, mode);
}
int openat64(int dirfd, const char* path, int flags, ...) {
    va_list args;
    va_start(args, flags);
    const mode_t mode = write_guard::modeArgument(flags, args);
    va_end(args);
    if (write_guard::writes(flags)) check(dirfd, path, "openat64");
    static auto f = write_guard::real<int (*)(int, const char*, int, ...)>("openat64");
    return f(dirfd, path, flags, mode);
}
int creat(const char* path, mode_t mode) {
    check(AT_FDCWD, path, "creat");
    static auto f = write_guard::real<int (*)(const char*, mode_t)>("creat");
    return f(path, mode);
}
FILE* fopen(const char* path, const char* mode) {
    if (write_guard::writes(mode)) check(AT_FDCWD, path, "fopen");
    static auto f = write_guard::real<FILE* (*)(const char*, const char*)>("fopen");
    return f(path, mode);
}
FILE* fopen64(const char* path, const char* mode) {
    if (write_guard::writes(mode)) check(AT_FDCWD, path, "fopen64");
    static auto f = write_guard::real<FILE* (*)(const char*, const char*)>("fopen64");
    return f(path, mode);
}
int rename(const char* from, const char* to) {
    check(AT_FDCWD, from, "rename");
    check(AT_FDCWD, to, "rename");
    static auto f = write_guard::real<int (*)(const char*, const char*)>("rename");
    return f(from, to);
}
int renameat(int fromfd, const char* from, int tofd, const char* to) {
    check(fromfd, from, "renameat");
    check(tofd, to, "renameat");
    static auto f = write_guard::real<int (*)(int, const char*, int, const char*)>("renameat");
    return f(fromfd, from, tofd, to);
}
int renameat2(int fromfd, const char* from, int tofd, const char* to, unsigned flags) {
    check(fromfd, from, "renameat2");
    check(tofd, to, "renameat2");
    static auto f =
        write_guard::real<int (*)(int, const char*, int, const char*, unsigned)>("renameat2");
    return f(fromfd, from, tofd, to, flags);
}
int unlink(const char* path) {
    check(AT_FDCWD, path, "unlink");
    static auto f = write_guard::real<int (*)(const char*)>("unlink");
    return f(path);
}
int unlinkat(int dirfd, const char* path, int flags) {
    check(dirfd, path, "unlinkat");
    static auto f = write_guard::real<int (*)(int, const char*, int)>("unlinkat");
    return f(dirfd, path, flags);
}
int remove(const char* path) {
    check(AT_FDCWD, path, "remove");
    static auto f = write_guard::real<int (*)(const char*)>("remove");
    return f(path);
}
int rmdir(const char* path) {
    check(AT_FDCWD, path, "rmdir");
    static auto f = write_guard::real<int (*)(const char*)>("rmdir");
    return f(path);
}
int mkdir(const char* path, mode_t mode) {
    if (!write_guard::there(AT_FDCWD, path)) check(AT_FDCWD, path, "mkdir");
    static auto f = write_guard::real<int (*)(const char*, mode_t)>("mkdir");
    return f(path, mode);
}
int mkdirat(int dirfd, const char* path, mode_t mode) {
    if (!write_guard::there(dirfd, path)) check(dirfd, path, "mkdirat");
    static auto f = write_guard::real<int (*)(int, const char*, mode_t)>("mkdirat");
    return f(dirfd, path, mode);
}
int link(const char* from, const char* to) {
    check(AT_FDCWD, to, "link");
    static auto f = write_guard::real<int (*)(const char*, const char*)>("link");
    return f(from, to);
}
int linkat(int fromfd, const char* from, int tofd, const char* to, int flags) {
    check(tofd, to, "linkat");
    static auto f = write_guard::real<int (*)(int, const char*, int, const char*, int)>("linkat");
    return f(fromfd, from, tofd, to, flags);
}
int symlink(const char* target, const char* path) {
    check(AT_FDCWD, path, "symlink");
    write_guard::linkMade();
    static auto f = write_guard::real<int (*)(const char*, const char*)>("symlink");
    return f(target, path);
}
int symlinkat(const char* target, int dirfd, const char* path) {
    check(dirfd, path, "symlinkat");
    write_guard::linkMade();
    static auto f = write_guard::real<int (*)(const char*, int, const char*)>("symlinkat");
    return f(target, dirfd, path);
}
int chmod(const char* path, mode_t mode) {
    check(AT_FDCWD, path, "chmod");
    static auto f = write_guard::real<int (*)(const char*, mode_t)>("chmod");
    return f(path, mode);
}
int fchmodat(int dirfd, const char* path, mode_t mode, int flags) {
    check(dirfd, path, "fchmodat");
    static auto f = write_guard::real<int (*)(int, const char*, mode_t, int)>("fchmodat");
    return f(dirfd, path, mode, flags);
}
int chown(const char* path, uid_t uid, gid_t gid) {
    check(AT_FDCWD, path, "chown");
    static auto f = write_guard::real<int (*)(const char*, uid_t, gid_t)>("chown");
    return f(path, uid, gid);
}
int lchown(const char* path, uid_t uid, gid_t gid) {
    check(AT_FDCWD, path, "lchown");
    static auto f = write_guard::real<int (*)(const char*, uid_t, gid_t)>("lchown");
    return f(path, uid, gid);
}
int fchownat(int dirfd, const char* path, uid_t uid, gid_t gid, int flags) {
    check(dirfd, path, "fchownat");
    static auto f = write_guard::real<int (*)(int, const char*, uid_t, gid_t, int)>("fchownat");
    return f(dirfd, path, uid, gid, flags);
}
int truncate(const char* path, off_t length) {
    check(AT_FDCWD, path, "truncate");
    static auto f = write_guard::real<int (*)(const char*, off_t)>("truncate");
    return f(path, length);
}
int mkstemp(char* pattern) {
    check(AT_FDCWD, pattern, "mkstemp");
    static auto f = write_guard::real<int (*)(char*)>("mkstemp");
    const int fd = f(pattern);
    if (fd >= 0) check(AT_FDCWD, pattern, "mkstemp");  // the name made, for touchedPaths
    return fd;
}
int mkostemp(char* pattern, int flags) {
    check(AT_FDCWD, pattern, "mkostemp");
    static auto f = write_guard::real<int (*)(char*, int)>("mkostemp");
    const int fd = f(pattern, flags);
    if (fd >= 0) check(AT_FDCWD, pattern, "mkostemp");  // the name made, for touchedPaths
    return fd;
}
int mkstemps(char* pattern, int suffix) {
    check(AT_FDCWD, pattern, "mkstemps");
    static auto f = write_guard::real<int (*)(char*, int)>("mkstemps");
    const int fd = f(pattern, suffix);
    if (fd >= 0) check(AT_FDCWD, pattern, "mkstemps");  // the name made, for touchedPaths
    return fd;
}
int mkostemps(char* pattern, int suffix, int flags) {
    check(AT_FDCWD, pattern, "mkostemps");
    static auto f = write_guard::real<int (*)(char*, int, int)>("mkostemps");
    const int fd = f(pattern, suffix, flags);
    if (fd >= 0) check(AT_FDCWD, pattern, "mkostemps");  // the name made, for touchedPaths
    return fd;
}
char* mkdtemp(char* pattern) {
    check(AT_FDCWD, pattern, "mkdtemp");
    static auto f = write_guard::real<char* (*)(char*)>("mkdtemp");
    char* made = f(pattern);
    if (made) check(AT_FDCWD, pattern, "mkdtemp");  // the name made, for touchedPaths
    return made;
}

}  // extern "C"
