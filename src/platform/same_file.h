// Whether two DOS names stand for one file, whatever their spelling: a name with a
// folder and one without, "." or ".." components, another letter case, a link.
#pragma once

#include <sys/types.h>

#include <string>

namespace platform {

// What of a name tells its file: the device and inode where it exists, its host
// path otherwise. Worked out once, it compares with many others.
struct FileIdentity {
    std::string host;  // "": the name names no file
    bool exists = false;
    dev_t device = 0;
    ino_t inode = 0;
};
FileIdentity fileIdentity(const std::string& dosName);

// True when a and b name one file: the same device and inode when both exist;
// otherwise (a file not made yet, or gone since) the same host path, in any letter
// case, once the folders that exist are resolved, links included.
bool sameFile(const FileIdentity& a, const FileIdentity& b);
bool sameFile(const std::string& a, const std::string& b);

}  // namespace platform
