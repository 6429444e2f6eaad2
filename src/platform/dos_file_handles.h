// Single files by DOS name: existence, rename, delete, and handles that move bytes
// unchanged, as DOS's handle functions did.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace platform {

// True for an existing file or directory. An empty name does not exist.
bool fileExists(const std::string& dosName);
// True for an existing directory.
bool isDirectory(const std::string& dosName);
// True for an existing regular file (a symbolic link to one counts): what the
// program may load, unlike a directory, FIFO or device.
bool isRegularFile(const std::string& dosName);
// The whole of a regular file, bytes as they are. False (bytes empty) for a file
// that is missing, no regular file, or cannot be read.
bool readFileBytes(const std::string& dosName, std::string& bytes);
// A file the user may open for reading and writing: it exists, is not a directory,
// the user may write it, and it carries at least one write permission bit. The
// last test is DOS's read-only attribute: it holds even for root, who may write
// anything, so a file set read-only stays read-only as it did under DOS.
bool canOpenReadWrite(const std::string& dosName);
bool renameFile(const std::string& from, const std::string& to);
bool deleteFile(const std::string& dosName);
// Creates an empty file (or empties an existing one), with the usual permissions.
bool createFile(const std::string& dosName);

// A file opened in binary mode, as DOS handles gave it: bytes go in and out
// unchanged. Closed when destroyed.
class BinaryFile {
  public:
    enum class Mode {
        ReadWrite,  // an existing regular file canOpenReadWrite allows (DOS access mode 2)
        Create,     // created, or emptied when it exists; then read and write
    };
    BinaryFile() = default;
    ~BinaryFile();
    BinaryFile(const BinaryFile&) = delete;
    BinaryFile& operator=(const BinaryFile&) = delete;

    bool open(const std::string& dosName, Mode mode);
    bool isOpen() const { return fd_ >= 0; }
    // Bytes read, at most size; fewer at the end of the file, 0 on failure.
    size_t read(void* buffer, size_t size);
    // True when every byte was written.
    bool write(const void* buffer, size_t size);
    bool seek(uint64_t offset);
    // False when closing reported an error (the data may not have reached the disk).
    bool close();

  private:
    int fd_ = -1;
};

}  // namespace platform
