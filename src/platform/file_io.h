// Whole reads and writes on a file descriptor, and DOS's idea of a writable file:
// what every DOS file service below is built on.
#pragma once

#include <sys/stat.h>

#include <cstddef>
#include <string>

namespace platform {

// Writes every byte, going on after interrupted and short writes. False with errno
// set when a write fails; written, when given, is the number of bytes written all
// the same.
bool writeAll(int fd, const char* data, size_t size, size_t* written = nullptr);

// Reads to the end of the file into out (emptied first). False with errno set when
// a read fails.
bool readAll(int fd, std::string& out);

// DOS's read-only attribute: no write bit at all. Root ignores permission bits, so
// access() alone would make every file writable for root.
bool writableFile(const std::string& host, const struct stat& st);

}  // namespace platform
