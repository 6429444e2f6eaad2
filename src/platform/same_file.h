// Whether two DOS names stand for one file, whatever their spelling: a name with a
// folder and one without, "." or ".." components, another letter case, a link.
#pragma once

#include <string>

namespace platform {

// True when a and b name one file: the same device and inode when both exist;
// otherwise (a file not made yet, or gone since) the same host path, in any letter
// case, once the folders that exist are resolved, links included.
bool sameFile(const std::string& a, const std::string& b);

}  // namespace platform
