/*
 * Keeps the system's calls in one table of function pointers, and a pointer to the table in force,
 * which fileServices returns and setFileServices replaces.
 */
#include "platform/file_services.h"

#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

namespace platform {

namespace {

// open and openat take their mode as a variadic argument: wrapped to a fixed one.
const FileServices kSystem = {
    [](const char* path, int flags, mode_t mode) { return ::open(path, flags, mode); },
    [](int dirFd, const char* path, int flags, mode_t mode) {
        return ::openat(dirFd, path, flags, mode);
    },
    ::mkostemp,
    ::read,
    ::write,
    ::lseek,
    ::ftruncate,
    ::fsync,
    ::fdatasync,
    ::fstat,
    ::fchmod,
    ::fchown,
    ::close,
    ::stat,
    ::lstat,
    ::readlink,
    ::link,
    ::rename,
    ::unlink,
    ::mkdir,
    ::mkdirat,
};

// Starts at the system table, so no setup is needed before the first call.
const FileServices* current = &kSystem;

}  // namespace

const FileServices& systemFileServices() {
    return kSystem;
}

const FileServices& fileServices() {
    return *current;
}

void setFileServices(const FileServices* services) {
    // Null puts the system table back, so current is never null.
    current = services ? services : &kSystem;
}

}  // namespace platform
