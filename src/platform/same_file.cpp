#include "platform/same_file.h"

#include <sys/stat.h>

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
    const std::string resolved = realFolder(folder);
    if (resolved.empty()) return host;
    return joinHost(resolved, host.substr(slash + 1));
}

}  // namespace

FileIdentity fileIdentity(const std::string& dosName) {
    FileIdentity id;
    id.host = existingHostPath(dosName);
    struct stat st;
    if (!id.host.empty() && stat(id.host.c_str(), &st) == 0) {
        id.exists = true;
        id.device = st.st_dev;
        id.inode = st.st_ino;
    }
    return id;
}

bool sameFile(const FileIdentity& a, const FileIdentity& b) {
    if (a.host.empty() || b.host.empty()) return false;
    if (a.exists && b.exists) return a.device == b.device && a.inode == b.inode;
    // Names are found in any letter case, so two that differ only in case would
    // find one file once it is made.
    return equalIgnoringAsciiCase(resolvedPath(a.host), resolvedPath(b.host));
}

bool sameFile(const std::string& a, const std::string& b) {
    return sameFile(fileIdentity(a), fileIdentity(b));
}

}  // namespace platform
