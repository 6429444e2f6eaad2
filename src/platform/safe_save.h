// Saving a user's document so that the old text is never lost on the way.
#pragma once

#include <span>
#include <string>
#include <vector>

namespace platform {

struct SaveResult {
    bool saved = false;       // the file holds the new text
    bool backupMade = false;  // the old text is under the backup name
    bool inPlace = false;     // written over the old file (see saveTextFile)
    int error = 0;            // errno of the step that failed
    explicit operator bool() const { return saved; }
};

// Saves lines as a DOS text file without ever losing the old text: lines joined
// with CR LF (none after the last) go to a temporary file in the file's own
// directory, which is flushed to disk and then renamed over the real name. When
// backupDosName is not empty the old file first becomes the backup (an older backup
// is deleted, then the old file is hard-linked to the name, or copied when linking
// fails); the real name never goes missing. The new file keeps the old file's
// permission bits, owner and group; a symbolic link keeps naming the file it pointed
// at, which is the one replaced. On failure nothing changes but perhaps the backup,
// the temporary file is removed and the errno is reported (ENOMEM when memory ran
// out).
//
// Where a new file cannot stand in for the old one (no new file can be made in the
// folder, the file has other hard links, or its owner or group cannot be given to a
// new file) the file is written in place instead (inPlace): its old bytes are read
// first and put back when the write fails. The backup is then a copy of those bytes,
// made only where the backup's folder takes a new file.
SaveResult saveTextFile(const std::string& dosName, std::span<const char* const> lines,
                        const std::string& backupDosName = {});
SaveResult saveTextFile(const std::string& dosName, const std::vector<std::string>& lines,
                        const std::string& backupDosName = {});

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
