// DOS text files: Ctrl-Z (1Ah) ends the text, a CR LF pair is one line end, and a
// file is written as its lines joined with CR LF.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/file_stamp.h"

namespace platform {

// Reads a DOS text file: Ctrl-Z ends it, a CR LF pair reads as one LF, and a lone LF
// also ends a line. A lone CR is text. A file is read in pieces as its lines are
// taken, so a large file is never held twice, once as bytes and once as lines.
class TextReader {
  public:
    TextReader() = default;
    ~TextReader();
    TextReader(const TextReader&) = delete;
    TextReader& operator=(const TextReader&) = delete;

    // Only a regular file opens: a FIFO or a device would never end, or never start.
    // Memory running out while the file is read throws std::bad_alloc.
    bool open(const std::string& dosName);
    // Only the check for read-only files differs from open: DOS mode "r+t".
    bool openReadWrite(const std::string& dosName);
    // For tests and fuzzing: reads from memory instead of a file.
    void openBytes(std::string_view bytes);

    // A whole physical line of any length, without its line end. The view stays
    // valid until the next read, or until the reader is reopened or destroyed. False
    // at the end of the text. Memory running out for a long line throws
    // std::bad_alloc.
    bool readPhysicalLine(std::string_view& line);
    // As a stdio stream's end-of-file flag: set once a read has reached the end of
    // the text, not before. A text that ends in LF therefore gives one more, empty,
    // read after its last line.
    bool eof() const { return eof_; }
    // Why the last open failed: an errno value or kNotRegularFile; 0 after a success.
    int error() const { return error_; }
    // The text holds bytes its lines cannot: a NUL (a line is a C string), or bytes
    // after a Ctrl-Z that is not the file's last byte. Saving the lines would lose them.
    // A file that failed to read to its end counts too: its lines are not all of it.
    // Known for the whole file once eof() is set.
    bool hasHiddenBytes() const { return hiddenBytes_; }
    // The file opened and the bytes read from it so far: the whole file once eof()
    // is set and hasHiddenBytes() is not. Not known for a text from memory.
    FileStamp stamp() const;

  private:
    std::string data_;  // text read but not yet taken as lines, from pos_ on
    size_t pos_ = 0;
    int fd_ = -1;  // the file while more of it is to come
    bool eof_ = false;
    int error_ = 0;
    bool hiddenBytes_ = false;
    FileStamp stamp_;
    ContentHash hash_;
    void reset();
    void closeFile();
    bool fail(int error);
    // Appends the next piece of the file to data_; false once nothing more comes.
    bool readMore();
    // Keeps what precedes a Ctrl-Z in the n bytes just added and notes what the
    // lines cannot hold; true when the text ended there.
    bool keepText(size_t from, size_t n);
    // Counts bytes just read from the file into its stamp.
    void noteRead(const char* bytes, size_t n);
};

// TextReader::error for a name that leads to a FIFO, a device or a socket.
constexpr int kNotRegularFile = -1;

// What an error from TextReader or SaveResult means, in words: strerror's, with
// kNotRegularFile as "Not a regular file".
std::string fileErrorText(int error);

// The whole file's bytes: the lines joined with CR LF, none after the last. Lines
// are anything a string_view is made from (C strings, std::string).
template <typename Lines>
std::string joinDosLines(const Lines& lines) {
    size_t total = 0;
    for (const auto& line : lines) total += std::string_view(line).size() + 2;
    std::string text;
    text.reserve(total);
    bool first = true;
    for (const auto& line : lines) {
        if (!first) text += "\r\n";
        text += std::string_view(line);
        first = false;
    }
    return text;
}

}  // namespace platform
