#include "app/start_directory.h"

#include <cstring>

#include "app/program_state.h"
#include "platform/dos_drives.h"

namespace app {

char (&startDirectory)[132] = programState.startDirectory;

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
