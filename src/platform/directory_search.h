// DOS's find first / find next over a host directory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// DOS attribute bits as find first / find next report them.
enum : uint8_t {
    kAttrReadOnly = 0x01,
    kAttrDirectory = 0x10,
};

struct FoundEntry {
    std::string name;         // the host name in full, also when longer than 8.3
    uint8_t attribute = 0;    // kAttrDirectory for a directory, else 0
    bool executable = false;  // a file the user may run (the program chooser lists those)
};

// "*" and "?" wildcards against a name without regard to case, with DOS's rules:
// "*.*" matches every name, also one without a dot; "NAME.*" also matches "NAME";
// a pattern ending in "." matches only names without a dot.
bool wildcardMatch(std::string_view pattern, std::string_view name);

// Find first / find next. The pattern is a DOS name whose last component may hold
// wildcards ("C:\UTIL\*.*"). With kAttrDirectory in the search attribute,
// directories are found as well as files; without it only files. Names beginning
// with "." are never found except "." and "..", and a drive's root has neither,
// as on DOS. Entries come in byte order of their host names.
class DirectorySearch {
  public:
    // False when the directory cannot be read or nothing matches.
    bool findFirst(const std::string& dosPattern, uint8_t searchAttribute, FoundEntry& found);
    bool findNext(FoundEntry& found);

  private:
    std::vector<FoundEntry> entries_;
    size_t next_ = 0;
};

// True when the directory a DOS name stands for can be listed.
bool canReadDirectory(const std::string& dosName);

}  // namespace platform
