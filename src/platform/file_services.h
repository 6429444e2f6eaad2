// The system calls a save is made of, called through one table: the program gets
// the system's own, and a test puts a table of its own in force to make any one of
// them fail as a full disk, a broken one or a folder of someone else's would.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <cstddef>

namespace platform {

struct FileServices {
    int (*open)(const char* path, int flags, mode_t mode);
    int (*openat)(int dirFd, const char* path, int flags, mode_t mode);
    int (*mkostemp)(char* pattern, int flags);  // creates the file: a step of its own
    ssize_t (*read)(int fd, void* buffer, size_t size);
    ssize_t (*write)(int fd, const void* data, size_t size);
    off_t (*lseek)(int fd, off_t offset, int whence);
    int (*ftruncate)(int fd, off_t length);
    int (*fsync)(int fd);
    int (*fdatasync)(int fd);
    int (*fstat)(int fd, struct stat* st);
    int (*fchmod)(int fd, mode_t mode);
    int (*fchown)(int fd, uid_t owner, gid_t group);
    int (*close)(int fd);
    int (*stat)(const char* path, struct stat* st);
    int (*lstat)(const char* path, struct stat* st);
    ssize_t (*readlink)(const char* path, char* buffer, size_t size);
    int (*link)(const char* from, const char* to);
    int (*rename)(const char* from, const char* to);
    int (*unlink)(const char* path);
    int (*mkdir)(const char* path, mode_t mode);
    int (*mkdirat)(int dirFd, const char* path, mode_t mode);
};

// The system's calls themselves.
const FileServices& systemFileServices();

// The table in force: the system's unless a test has put its own.
const FileServices& fileServices();

// For tests: services is used from now on, until it is set again; nullptr puts the
// system's calls back. The table must outlive its use.
void setFileServices(const FileServices* services);

}  // namespace platform
