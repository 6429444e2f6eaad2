#include "app/start_directory.h"

#include "app/program_state.h"
#include "platform/dos_drives.h"

namespace app {

std::string& startDirectory = programState.startDirectory;

void initStartDirectory() {
    const std::string dir = platform::programDirectory();
    // A folder deeper than a DOS path (131 characters) is no use to look in; leave
    // it empty.
    startDirectory = dir.size() < kDosPathSize ? dir : std::string();
}

}  // namespace app
