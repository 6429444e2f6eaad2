// Running another program while the editor waits, as the DOS shell did.
#pragma once

#include <string>
#include <vector>

namespace platform {

// Runs program itself (its path is not split into words and PATH is not searched)
// with the arguments, waits for it and returns its exit status, 128 + the signal
// when a signal ended it, or -1 when it could not be started. A script without
// "#!" runs under /bin/sh. SIGINT and SIGQUIT are ignored by the caller meanwhile,
// so Ctrl-C reaches only the child.
int runProgram(const std::string& program, const std::vector<std::string>& arguments);

}  // namespace platform
