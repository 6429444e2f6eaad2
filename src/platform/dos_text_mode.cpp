#include "platform/dos_text_mode.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "platform/dos_drives.h"
#include "platform/dos_file_handles.h"
#include "platform/file_io.h"

namespace platform {

void TextReader::reset() {
    data_.clear();
    pos_ = 0;
    eof_ = false;
    error_ = 0;
    hiddenBytes_ = false;
}

bool TextReader::open(const std::string& dosName) {
    reset();
    const std::string host = existingHostPath(dosName);
    if (host.empty()) return fail(ENOENT);
    // Not blocking: a FIFO must not hold the program until a writer comes.
    const int fd = ::open(host.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return fail(errno);
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        const int error = S_ISDIR(st.st_mode) ? EISDIR : kNotRegularFile;
        ::close(fd);
        return fail(error);
    }
    std::string bytes;
    const bool ok = readAll(fd, bytes);
    const int error = errno;
    ::close(fd);
    if (!ok) return fail(error);
    take(std::move(bytes));
    return true;
}

bool TextReader::openReadWrite(const std::string& dosName) {
    reset();
    if (!canOpenReadWrite(dosName))
        return fail(!fileExists(dosName) ? ENOENT : isDirectory(dosName) ? EISDIR : EACCES);
    return open(dosName);
}

bool TextReader::fail(int error) {
    reset();
    error_ = error;
    return false;
}

void TextReader::take(std::string bytes) {
    data_ = std::move(bytes);
    const size_t z = data_.find('\x1A');
    hiddenBytes_ = (z != std::string::npos && z + 1 < data_.size());
    if (z != std::string::npos) data_.resize(z);
    hiddenBytes_ = hiddenBytes_ || data_.find('\0') != std::string::npos;
}

void TextReader::openBytes(std::string_view bytes) {
    reset();
    take(std::string(bytes));
}

bool TextReader::readPhysicalLine(std::string_view& line) {
    const size_t end = data_.size();
    if (pos_ >= end) {
        eof_ = true;
        line = {};
        return false;
    }
    const char* start = data_.data() + pos_;
    const void* lf = memchr(start, '\n', end - pos_);
    if (lf == nullptr) {
        line = std::string_view(start, end - pos_);
        pos_ = end;
        eof_ = true;
        return true;
    }
    size_t length = static_cast<const char*>(lf) - start;
    pos_ += length + 1;
    if (length > 0 && start[length - 1] == '\r') --length;
    line = std::string_view(start, length);
    return true;
}

std::string fileErrorText(int error) {
    if (error == kNotRegularFile) return "Not a regular file";
    return std::strerror(error);
}

}  // namespace platform
