#include "app/start_directory.h"

#include <cstring>

#include "platform/dos_drives.h"

namespace app {

// Global because the process starts in one directory.
char startDirectory[132] = "";

void initStartDirectory() {
    const std::string dir = platform::programDirectory();
    // A folder too deep for the field is no use to look in; leave it empty.
    if (dir.size() >= sizeof startDirectory) {
        startDirectory[0] = '\0';
        return;
    }
    std::memcpy(startDirectory, dir.c_str(), dir.size() + 1);
}

}  // namespace app
