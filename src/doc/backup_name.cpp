/*
 * Derives the backup name by editing only the base name, after the last separator.
 */
#include "doc/backup_name.h"

namespace doc {

std::string backupName(const std::string& fileName) {
    std::string backup = fileName;
    const size_t folderEnd = backup.find_last_of("\\/:");
    const size_t baseStart = folderEnd == std::string::npos ? 0 : folderEnd + 1;
    // Searching from baseStart skips dots in folders: C:\A.B\README finds none and gives
    // C:\A.B\README~.
    const size_t dot = backup.find('.', baseStart);
    if (dot != std::string::npos && dot + 1 < backup.size() && backup[dot + 1] != '~')
        backup[dot + 1] = '~';
    else
        backup += '~';
    return backup;
}

}  // namespace doc
