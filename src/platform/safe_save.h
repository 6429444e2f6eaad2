// Saving a user's document so that the old text is never lost on the way.
#pragma once

#include <span>
#include <string>
#include <vector>

namespace platform {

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

}  // namespace platform
