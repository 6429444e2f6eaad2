#include "platform/same_file.h"

#include <sys/stat.h>

#include <climits>
#include <cstdlib>

#include "platform/ascii_case.h"
#include "platform/dos_drives.h"

namespace platform {

namespace {

// The host path with its folder resolved (links, "." and ".."), when that folder
// exists; the path as it is otherwise.
std::string resolvedPath(const std::string& host) {
    const size_t slash = host.find_last_of('/');
    if (slash == std::string::npos) return host;
    const std::string folder = slash == 0 ? "/" : host.substr(0, slash);
    char resolved[PATH_MAX];
    if (!realpath(folder.c_str(), resolved)) return host;
    return joinHost(resolved, host.substr(slash + 1));
}

}  // namespace

bool sameFile(const std::string& a, const std::string& b) {
    const std::string hostA = existingHostPath(a);
    const std::string hostB = existingHostPath(b);
    if (hostA.empty() || hostB.empty()) return false;
    struct stat stA, stB;
    const bool aExists = stat(hostA.c_str(), &stA) == 0;
    const bool bExists = stat(hostB.c_str(), &stB) == 0;
    if (aExists && bExists) return stA.st_dev == stB.st_dev && stA.st_ino == stB.st_ino;
    // Names are found in any letter case, so two that differ only in case would
    // find one file once it is made.
    return equalIgnoringAsciiCase(resolvedPath(hostA), resolvedPath(hostB));
}

}  // namespace platform
