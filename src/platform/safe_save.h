// Saving a user's document so that the old text is never lost on the way.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "platform/file_stamp.h"

namespace platform {

struct SaveResult {
    bool saved = false;         // the file holds the new text
    bool backupMade = false;    // the old text is under the backup name
    bool backupFailed = false;  // a backup of the old file was asked for and not made
    bool inPlace = false;       // written over the old file (see saveTextFile)
    int error = 0;              // errno of the step that failed
    // Host path of the copy of the old text (in the state folder, or the backup),
    // when a write in place failed and its old bytes could not be put back: the file
    // is damaged and only the copy holds the old text.
    std::string oldTextCopy;
    // Not saved: the file was to be written in place, and its old text could be kept
    // nowhere (neither the state folder nor the backup's folder took a copy).
    bool oldTextUnkept = false;
    explicit operator bool() const { return saved; }
};

// Whether a file to be written in place is written when its old text can be kept
// nowhere during the write.
enum class WithoutOldCopy : uint8_t {
    kRefuse,       // not written (SaveResult::oldTextUnkept)
    kWriteAnyway,  // written all the same, as the user chose
};

// Saves lines as a DOS text file without ever losing the old text: lines joined
// with CR LF (none after the last) go to a temporary file in the file's own
// directory (the file's name + ".morvante-" + six letters), which is flushed to disk
// and then renamed over the real name. Temporary files of that name (and of the
// backup's) that a run stopped part-way left behind are removed first: the user's
// own plain files, made before this run began. When backupDosName is not empty the
// old file becomes the backup once the new text has its name (hard-linked under a
// temporary name beside the backup's, or copied when linking fails, then renamed
// over an older backup); the real name never goes missing, and a save that fails
// leaves an older backup as it was. The new file keeps the old file's permission
// bits, owner and group; a symbolic link keeps naming the file it pointed at, which
// is the one replaced; but a link is written through only when every link on the
// way and the file it leads to belong to the user running the program (else EPERM). On failure
// nothing changes, the temporary file is removed (or, where the disk refuses, left for
// removeLeftTemporaries) and the errno is reported (ENOMEM when memory ran out); a name or file
// that cannot be looked at is such a failure.
//
// Where a new file cannot stand in for the old one (no new file can be made in the
// folder, the file has other hard links, or its owner or group cannot be given to a
// new file) the file is written in place instead (inPlace): its old bytes are read
// first, kept in the state folder (stateFolder(), as NAME.old- and six letters) until
// the new bytes are on disk, and put back when the write fails. Where the state
// folder cannot take the copy, the backup is made before the write and holds them;
// where neither can be had, the file is not written over (the copy's errno, and
// oldTextUnkept) unless without is kWriteAnyway. When
// the old bytes cannot be put back, oldTextCopy names the copy, or the backup, that
// holds them. The backup is a copy of those bytes, made only where the backup's
// folder takes a new file. A write that changed none of the file's bytes needs
// none put back. A file left so is remembered while the program runs: saved again
// while it is still as the failure left it, its old text is the one in that copy
// (for the backup, the new copy and what is put back), never the damaged bytes.
SaveResult saveTextFile(const std::string& dosName, std::span<const char* const> lines,
                        const std::string& backupDosName = {},
                        WithoutOldCopy without = WithoutOldCopy::kRefuse);
SaveResult saveTextFile(const std::string& dosName, const std::vector<std::string>& lines,
                        const std::string& backupDosName = {},
                        WithoutOldCopy without = WithoutOldCopy::kRefuse);

// Whether a symbolic link at the name may be written through.
enum class LinkRule {
    kFollow,       // as the documents' links: to whatever file they name
    kOwnFileOnly,  // only to an existing regular file of the user's own (else EPERM)
};

// Saves bytes given whole (a binary file) as saveTextFile saves a text, without a
// backup.
SaveResult saveFileBytes(const std::string& dosName, const std::string& bytes,
                         LinkRule rule = LinkRule::kFollow);

// What a name leads to when it is a symbolic link.
enum class LinkLead {
    kNoLink,      // no link at that name (a file, or nothing)
    kOwnFile,     // an existing regular file of the user's own
    kNothing,     // nothing: the link dangles or loops
    kNotAFile,    // a folder, a device, a FIFO
    kOthersFile,  // a regular file of another user's
    kOthersLink,  // a link on the way is another user's
};
LinkLead whereLinkLeads(const std::string& dosName);

// True when the file the name leads to (links followed) is no longer the file
// asRead describes: gone, another file (replaced, or the name made a link to
// elsewhere), or other bytes. A file touched but holding the same bytes is the same
// file: saving over it loses nothing. False when asRead is not known.
bool changedOnDisk(const std::string& dosName, const FileStamp& asRead);

// What stands at a name now, against the file read there.
struct OnDisk {
    enum class Kind : uint8_t {
        kAsRead,     // the file read, with the bytes read (or asRead not known)
        kChanged,    // the file read, with other bytes
        kOtherFile,  // another regular file (replaced)
        kLink,       // a symbolic link to another file than the one read, or to nothing
        kFolder,
        kNotAFile,  // a FIFO, a device, a socket
        kGone,
    };
    Kind kind = Kind::kAsRead;
    std::string linkText;  // kLink: what the link says, as ls shows it
};
OnDisk whatIsOnDisk(const std::string& dosName, const FileStamp& asRead);

// Removes the temporary files (and the copies of old texts no longer needed) that
// a save could not remove when it was done with them; those still refused wait
// for the next call. Called as the program ends.
void removeLeftTemporaries();

// For tests: called in a save in place with the file's host path, once the old
// bytes are kept and just before the file is written over. Empty for none.
using InPlaceHook = std::function<void(const std::string& hostPath)>;
void setInPlaceHook(InPlaceHook hook);

// For tests: forgets the files that writes in place left damaged, as a new run of
// the program would.
void forgetDamagedFiles();

// The highest number saveNewTextFile puts after a taken name.
constexpr int kMaxNewFileNumber = 999;

// Writes lines (joined as saveTextFile joins them) to a file that did not exist:
// dosName, or when that name is taken in any letter case (a symbolic link too)
// dosName + ".1", ".2", ... The file is created new, never opened through a link and
// never replacing anything, readable by its owner only. writtenDosName is the name
// written, empty on failure.
SaveResult saveNewTextFile(const std::string& dosName, std::span<const char* const> lines,
                           std::string& writtenDosName);

}  // namespace platform
