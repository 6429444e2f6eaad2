/*
 * Single files by DOS name: tests, whole-file reads, rename, delete and BinaryFile handles. Each
 * name becomes a host path through existingHostPath, so an empty name fails before any disk call.
 * Most disk calls go through io(), the replaceable FileServices table; readFileBytes calls open,
 * fstat, read and close itself. A BinaryFile owns one descriptor in fd_, which is -1 while closed;
 * open closes any earlier descriptor first, and the destructor closes the last.
 */
#include "platform/dos_file_handles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "platform/dos_drives.h"
#include "platform/file_io.h"
#include "platform/file_services.h"

namespace platform {

namespace {

// Every call that reads or changes the disk goes through the table a test may
// replace.
const FileServices& io() {
    return fileServices();
}

}  // namespace

bool fileExists(const std::string& dosName) {
    const std::string host = existingHostPath(dosName);
    struct stat st;
    return !host.empty() && io().stat(host.c_str(), &st) == 0;
}

bool isDirectory(const std::string& dosName) {
    const std::string host = existingHostPath(dosName);
    struct stat st;
    return !host.empty() && io().stat(host.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool isRegularFile(const std::string& dosName) {
    const std::string host = existingHostPath(dosName);
    struct stat st;
    return !host.empty() && io().stat(host.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool readFileBytes(const std::string& dosName, std::string& bytes) {
    bytes.clear();
    const std::string host = existingHostPath(dosName);
    if (host.empty()) return false;
    // O_NONBLOCK keeps the open from waiting on a FIFO; the fstat test below then refuses anything
    // that is not a regular file.
    const int fd = open(host.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return false;
    struct stat st;
    bool ok = fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    char chunk[65536];
    while (ok) {
        const ssize_t n = read(fd, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            ok = n == 0;
            break;
        }
        bytes.append(chunk, static_cast<size_t>(n));
    }
    close(fd);
    // A read error drops what was read, so bytes never holds part of a file.
    if (!ok) bytes.clear();
    return ok;
}

bool canOpenReadWrite(const std::string& dosName) {
    const std::string host = existingHostPath(dosName);
    struct stat st;
    if (host.empty() || io().stat(host.c_str(), &st) != 0 || S_ISDIR(st.st_mode)) return false;
    return writableFile(host, st);
}

bool renameFile(const std::string& from, const std::string& to) {
    const std::string a = existingHostPath(from);
    const std::string b = existingHostPath(to);
    struct stat st;
    // DOS refuses to rename onto an existing name; rename(2) would replace it.
    if (a.empty() || b.empty() || io().lstat(b.c_str(), &st) == 0) return false;
    return io().rename(a.c_str(), b.c_str()) == 0;
}

bool deleteFile(const std::string& dosName) {
    const std::string host = existingHostPath(dosName);
    struct stat st;
    // lstat, so a symbolic link is removed itself rather than its target; a directory is refused.
    if (host.empty() || io().lstat(host.c_str(), &st) != 0 || S_ISDIR(st.st_mode)) return false;
    return io().unlink(host.c_str()) == 0;
}

bool createFile(const std::string& dosName) {
    BinaryFile f;
    // The result of close counts too, so a failed close fails the creation.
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
    const bool exists = io().stat(host.c_str(), &st) == 0;
    // Only a regular file: reading a FIFO or a device could block or never end.
    if (exists && (!S_ISREG(st.st_mode) || !writableFile(host, st))) return false;
    if (mode == Mode::ReadWrite) {
        if (!exists) return false;
        fd_ = io().open(host.c_str(), O_RDWR | O_CLOEXEC, 0);
    } else {
        // For a new file the 0666 is narrowed by the process umask.
        fd_ = io().open(host.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    }
    return fd_ >= 0;
}

size_t BinaryFile::read(void* buffer, size_t size) {
    if (fd_ < 0) return 0;
    size_t done = 0;
    auto* out = static_cast<char*>(buffer);
    while (done < size) {
        const ssize_t n = io().read(fd_, out + done, size - done);
        // Short reads continue until size bytes arrive; end of file or an error stops the loop,
        // and the bytes read so far are returned.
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
    return fd_ >= 0 && io().lseek(fd_, static_cast<off_t>(offset), SEEK_SET) >= 0;
}

bool BinaryFile::close() {
    if (fd_ < 0) return true;
    const bool ok = io().close(fd_) == 0;
    // fd_ becomes -1 even when close fails, so the destructor never closes the same number twice.
    fd_ = -1;
    return ok;
}

}  // namespace platform
