#include "platform/dos_text_mode.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstring>

#include "platform/dos_drives.h"
#include "platform/dos_file_handles.h"
#include "platform/file_io.h"

namespace platform {

void TextReader::reset() {
    data_.clear();
    pos_ = 0;
    eof_ = false;
}

bool TextReader::open(const std::string& dosName) {
    reset();
    const std::string host = existingHostPath(dosName);
    if (host.empty()) return false;
    const int fd = ::open(host.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = readAll(fd, data_);
    ::close(fd);
    if (!ok) {
        reset();
        return false;
    }
    if (const void* z = memchr(data_.data(), 0x1A, data_.size()))
        data_.resize(static_cast<const char*>(z) - data_.data());
    return true;
}

bool TextReader::openReadWrite(const std::string& dosName) {
    reset();
    return canOpenReadWrite(dosName) && open(dosName);
}

void TextReader::openBytes(std::string_view bytes) {
    reset();
    data_.assign(bytes.substr(0, bytes.find('\x1A')));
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

}  // namespace platform
