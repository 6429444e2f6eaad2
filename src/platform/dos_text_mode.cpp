#include "platform/dos_text_mode.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/dos_drives.h"
#include "platform/dos_file_handles.h"
#include "platform/file_io.h"
#include "platform/file_services.h"

namespace platform {

namespace {

// Every call that reads the disk goes through the table a test may replace.
const FileServices& io() {
    return fileServices();
}

// What one read asks for: large enough that a file takes few reads, small beside
// the lines the text becomes.
constexpr size_t kPiece = size_t{64} * 1024;

ssize_t readSome(int fd, char* buffer, size_t size) {
    ssize_t n;
    do n = io().read(fd, buffer, size);
    while (n < 0 && errno == EINTR);
    return n;
}
}  // namespace

TextReader::~TextReader() {
    closeFile();
}

void TextReader::closeFile() {
    if (fd_ >= 0) io().close(fd_);
    fd_ = -1;
}

void TextReader::reset() {
    closeFile();
    data_.clear();
    pos_ = 0;
    eof_ = false;
    error_ = 0;
    hiddenBytes_ = false;
    stamp_ = FileStamp{};
    hash_ = ContentHash{};
}

bool TextReader::open(const std::string& dosName) {
    reset();
    const std::string host = existingHostPath(dosName);
    if (host.empty()) return fail(ENOENT);
    // Not blocking: a FIFO must not hold the program until a writer comes.
    const int fd = io().open(host.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK, 0);
    if (fd < 0) return fail(errno);
    struct stat st;
    if (io().fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        const int error = S_ISDIR(st.st_mode) ? EISDIR : kNotRegularFile;
        io().close(fd);
        return fail(error);
    }
    fd_ = fd;
    stamp_.known = true;
    stamp_.device = st.st_dev;
    stamp_.inode = st.st_ino;
    stamp_.modifiedSeconds = st.st_mtim.tv_sec;
    stamp_.modifiedNanoseconds = st.st_mtim.tv_nsec;
    // The first piece now, so that a file that cannot be read fails to open.
    readMore();
    if (error_ != 0) return fail(error_);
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

bool TextReader::readMore() {
    if (fd_ < 0) return false;
    // What the lines have taken goes; the rest of a line moves to the front.
    if (pos_ > 0) {
        data_.erase(0, pos_);
        pos_ = 0;
    }
    const size_t old = data_.size();
    data_.resize(old + kPiece);
    const ssize_t n = readSome(fd_, data_.data() + old, kPiece);
    if (n <= 0) {
        data_.resize(old);
        // A file that stops reading half-way must not be saved over as if whole.
        if (n < 0) {
            error_ = errno;
            hiddenBytes_ = true;
        }
        closeFile();
        return false;
    }
    data_.resize(old + static_cast<size_t>(n));
    noteRead(data_.data() + old, static_cast<size_t>(n));
    if (keepText(old, static_cast<size_t>(n))) closeFile();
    return true;
}

bool TextReader::keepText(size_t from, size_t n) {
    const char* piece = data_.data() + from;
    const void* z = std::memchr(piece, '\x1A', n);
    const size_t kept = z ? static_cast<size_t>(static_cast<const char*>(z) - piece) : n;
    if (std::memchr(piece, '\0', kept)) hiddenBytes_ = true;
    if (!z) return false;
    if (kept + 1 < n) {
        hiddenBytes_ = true;
    } else if (fd_ >= 0) {
        // The Ctrl-Z ended the piece: only a further byte tells whether it was the last.
        char next;
        const ssize_t more = readSome(fd_, &next, 1);
        if (more != 0) hiddenBytes_ = true;
        if (more > 0) noteRead(&next, 1);
    }
    data_.resize(from + kept);
    return true;
}

void TextReader::noteRead(const char* bytes, size_t n) {
    hash_.add(bytes, n);
    stamp_.size += n;
}

FileStamp TextReader::stamp() const {
    FileStamp s = stamp_;
    s.hash = hash_.value();
    return s;
}

void TextReader::openBytes(std::string_view bytes) {
    reset();
    data_.assign(bytes);
    keepText(0, data_.size());
}

bool TextReader::readPhysicalLine(std::string_view& line) {
    size_t searched = 0;  // bytes from pos_ on known to hold no LF
    for (;;) {
        const size_t end = data_.size();
        const char* start = data_.data() + pos_;
        const void* lf = pos_ + searched < end
                             ? std::memchr(start + searched, '\n', end - pos_ - searched)
                             : nullptr;
        if (lf != nullptr) {
            auto length = static_cast<size_t>(static_cast<const char*>(lf) - start);
            pos_ += length + 1;
            if (length > 0 && start[length - 1] == '\r') --length;
            line = std::string_view(start, length);
            return true;
        }
        searched = end - pos_;
        if (readMore()) continue;
        if (pos_ >= data_.size()) {
            eof_ = true;
            line = {};
            return false;
        }
        line = std::string_view(data_.data() + pos_, data_.size() - pos_);
        pos_ = data_.size();
        eof_ = true;
        return true;
    }
}

std::string fileErrorText(int error) {
    if (error == kNotRegularFile) return "Not a regular file";
    return std::strerror(error);
}

}  // namespace platform
