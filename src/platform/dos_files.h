// The DOS file services the program was written against, on a Linux file system.
// Names inside the program are DOS names: an optional drive letter, "\" or "/" as
// separators, any letter case. Drive letters map onto host directories; a name is
// matched against the host's names exactly first, then without regard to case.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// ---- drives ----------------------------------------------------------------------

// DOS attribute bits as find first / find next report them.
enum : uint8_t {
    kAttrReadOnly = 0x01,
    kAttrDirectory = 0x10,
};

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

// The DOS form of an absolute host path: the drive with the longest matching
// directory, then the rest in upper case with "\" separators.
std::string dosPathOfHost(const std::string& hostPath);

// The host path a DOS name stands for (always absolute). Components that do not
// exist keep their spelling, so a file about to be created gets the name as typed.
// "." is dropped and ".." goes up, but never above the drive's root.
std::string hostPath(const std::string& dosName);

// The folder of the running program in DOS form with a trailing "\".
std::string programDirectory();

// ---- single files ----------------------------------------------------------------

// True for an existing file or directory. An empty name does not exist.
bool fileExists(const std::string& dosName);
// True for an existing directory.
bool isDirectory(const std::string& dosName);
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
        ReadWrite,  // an existing file that canOpenReadWrite allows (DOS access mode 2)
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

// ---- text mode ---------------------------------------------------------------------

// Reads a DOS text file: the whole file is taken in one go, Ctrl-Z (1Ah) ends it,
// a CR LF pair reads as one LF, and a lone LF also ends a line. A lone CR is text.
class TextReader {
  public:
    bool open(const std::string& dosName);
    // Only the check for read-only files differs from open: DOS mode "r+t".
    bool openReadWrite(const std::string& dosName);
    // For tests and fuzzing: reads from memory instead of a file.
    void openBytes(std::string_view bytes);

    // Like fgets: at most size - 1 characters, up to and including the LF, then a
    // NUL. Returns false, leaving buffer empty, when the end came before any
    // character. Pre: size >= 2.
    bool readLine(char* buffer, size_t size);
    // A whole physical line of any length, without its line end. The view stays
    // valid until the reader is reopened or destroyed. False at the end of the text.
    bool readPhysicalLine(std::string_view& line);
    // As a stdio stream's end-of-file flag: set once a read has reached the end of
    // the text, not before. A text that ends in LF therefore gives one more, empty,
    // read after its last line.
    bool eof() const { return eof_; }

  private:
    std::string data_;  // file contents up to the first Ctrl-Z
    size_t pos_ = 0;
    bool eof_ = false;
    void reset();
};

// The text with every LF turned into CR LF.
std::string toDosText(std::string_view text);

// Writes a DOS text file as the stdio text mode did: created anew, LF written as
// CR LF. No safety net: use saveTextFile for a user's document.
bool writeTextFile(const std::string& dosName, std::string_view text);

struct SaveResult {
    bool saved = false;       // the file holds the new text
    bool backupMade = false;  // the old text is under the backup name
    int error = 0;            // errno of the step that failed
    explicit operator bool() const { return saved; }
};

// Saves lines as a DOS text file without ever losing the old text: lines joined
// with CR LF (none after the last) go to a temporary file in the file's own
// directory, which is flushed to disk and then renamed over the real name. When
// backupDosName is not empty the old file first becomes the backup (an older backup
// is deleted, then the old file is hard-linked to the name, or copied when linking
// fails); the real name never goes missing. The new file keeps the old file's
// permission bits (and owner, where allowed); a symbolic link keeps naming the file
// it pointed at, which is the one replaced. On failure nothing changes but perhaps
// the backup, the temporary file is removed and the errno is reported.
SaveResult saveTextFile(const std::string& dosName, std::span<const char* const> lines,
                        const std::string& backupDosName = {});
SaveResult saveTextFile(const std::string& dosName, const std::vector<std::string>& lines,
                        const std::string& backupDosName = {});

// ---- directory search --------------------------------------------------------------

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
