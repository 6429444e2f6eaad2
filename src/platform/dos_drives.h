// The drives of the DOS program on a Linux file system, and the host path a DOS name
// stands for. Names inside the program are DOS names: an optional drive letter, "\"
// or "/" as separators, any letter case. Drive letters map onto host directories; a
// name is matched against the host's names exactly first, then without regard to case.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace platform {

// Letter (upper case) to host directory. C: is "/" unless MORVANTE_DRIVES says
// otherwise ("D=/srv/fido;E=/mnt/floppy" adds or replaces letters).
using DriveMap = std::map<char, std::string>;

// The map as the environment gives it. Read on first use; resetDriveMap reads it again.
const DriveMap& driveMap();
void resetDriveMap();
// For tests: replaces the whole map and forgets every drive's current directory.
void setDriveMap(const DriveMap& map);

// Host directory of a drive, or "" when the letter is not mapped.
std::string driveRoot(char letter);

// The drive whose directory is the longest prefix of the host working directory,
// as an upper-case letter. With no such drive, the lowest mapped letter.
char currentDrive();

// What DOS function 0Eh reports as the number of logical drives: the highest mapped
// letter (A = 1), but at least 3, so A:, B: and C: are always offered, as on a PC
// with LASTDRIVE defaulted.
int logicalDriveCount();

// Current directory of a drive in DOS form without a trailing "\" except at a root:
// "C:\HOME\SYSOP\FIDO", "D:\". The current drive follows the host working
// directory; every other drive keeps its own, its root until changeDirectory.
std::string currentDirectory(char drive);

// CHDIR: for the current drive the host working directory changes; for another
// drive only its remembered directory. Fails (false) for a name that is not a
// directory.
bool changeDirectory(const std::string& dosName);

// The host working directory becomes path (a Linux path, absolute or relative); false
// when it is no folder that can be entered.
bool changeHostDirectory(const std::string& path);
// The host working directory.
std::string hostWorkingDirectory();

// The DOS form of an absolute host path: the drive with the longest matching
// directory, then the rest in upper case with "\" separators.
std::string dosPathOfHost(const std::string& hostPath);

// The host path a DOS name stands for (always absolute). Components that do not
// exist keep their spelling, so a file about to be created gets the name as typed.
// "." is dropped and ".." goes up, but never above the drive's root.
std::string hostPath(const std::string& dosName);

// The folder of the running program in DOS form with a trailing "\".
std::string programDirectory();

// ---- for the other DOS file services ------------------------------------------------

// A DOS name taken apart and turned into a host path.
struct ResolvedName {
    std::string host;  // "" when the drive is not mapped
    char drive = 0;
    std::string root;  // the drive's host directory: ".." stops here
};
ResolvedName resolveName(const std::string& dosName);

// hostPath for a name of a file: an empty name names none and gives "".
std::string existingHostPath(const std::string& dosName);

// dir and name with one "/" between them.
std::string joinHost(const std::string& dir, std::string_view name);

// The real path of a host folder (links, "." and ".." resolved), or "" when it
// does not exist or cannot be resolved. While a FolderNameCache lives, each folder
// is resolved once, found or not.
std::string realFolder(const std::string& hostFolder);

// While one lives, names are looked up in a copy of each folder's names, read once
// per folder, and the working directory is asked once: for resolving many names at
// a time (the gathering of the set-up's files), when nothing is created, renamed or
// removed meanwhile. A folder that cannot be listed is looked up directly, as
// without one. One made while another lives leaves the lookups to that one.
class FolderNameCache {
  public:
    FolderNameCache();
    ~FolderNameCache();
    FolderNameCache(const FolderNameCache&) = delete;
    FolderNameCache& operator=(const FolderNameCache&) = delete;

    // Folders listed so far.
    int foldersRead() const;
    // Folders whose real path (links, "." and "..") was worked out so far.
    int foldersResolved() const;

    struct State;

  private:
    std::unique_ptr<State> state_;
};

}  // namespace platform
