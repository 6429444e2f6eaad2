/*
 * Whole-buffer reads and writes on a descriptor, retrying interrupted calls, and the test for
 * DOS's writable attribute. Reads, writes and fstat go through fileServices(), so a table a test
 * puts in force sees each of them; writableFile calls access directly.
 */
#include "platform/file_io.h"

#include <unistd.h>

#include <cerrno>

#include "platform/file_services.h"

namespace platform {

namespace {

// Every call that reads or changes the disk goes through the table a test may
// replace.
const FileServices& io() {
    return fileServices();
}

}  // namespace

bool writeAll(int fd, const char* data, size_t size, size_t* written) {
    // Zeroed first, so a failure on the first write reports no bytes written.
    if (written) *written = 0;
    while (size > 0) {
        const ssize_t n = io().write(fd, data, size);
        if (n < 0) {
            // An interrupted write is tried again with the same bytes and size.
            if (errno == EINTR) continue;
            return false;
        }
        data += n;
        size -= static_cast<size_t>(n);
        if (written) *written += static_cast<size_t>(n);
    }
    return true;
}

bool readAll(int fd, std::string& out) {
    struct stat st;
    out.clear();
    // Only a regular file with a positive size gets its capacity reserved; a pipe or an empty file
    // goes through the chunk path.
    if (io().fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0)
        out.reserve(static_cast<size_t>(st.st_size));
    char chunk[65536];
    for (;;) {
        // Straight into the string when its size is known: one read for the file.
        if (out.capacity() > out.size()) {
            const size_t old = out.size();
            // Grown to its capacity so the read lands in the string itself; the resize below trims
            // it back to the bytes read, on failure too.
            out.resize(out.capacity());
            const ssize_t n = io().read(fd, out.data() + old, out.size() - old);
            if (n < 0 && errno == EINTR) {
                out.resize(old);
                continue;
            }
            out.resize(old + (n > 0 ? static_cast<size_t>(n) : 0));
            if (n < 0) return false;
            if (n == 0) return true;
            continue;
        }
        const ssize_t n = io().read(fd, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) return true;
        out.append(chunk, static_cast<size_t>(n));
    }
}

bool writableFile(const std::string& host, const struct stat& st) {
    return (st.st_mode & 0222) != 0 && access(host.c_str(), W_OK) == 0;
}

}  // namespace platform
