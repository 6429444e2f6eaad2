// Running another program while the editor waits, as the DOS shell did.
#pragma once

#include <string>
#include <vector>

namespace platform {

// Runs program itself (its path is not split into words and PATH is not searched)
// with the arguments, waits for it and returns its exit status, 128 + the signal
// when a signal ended it, or -1 when it could not be started. A script without
// "#!" runs under /bin/sh. SIGINT and SIGQUIT are ignored by the caller meanwhile,
// so Ctrl-C reaches only the child, and SIGTSTP stops the caller with it.
// An ending signal (see terminal_signals.h) that comes while the child runs is not
// put off until the child ends (an interactive shell ignores SIGTERM): the
// termination hook runs at once, the child is sent SIGHUP (its process group, when
// it made one) and waited for a short while, and -1 is returned with the signal still
// pending for the caller to end on.
int runProgram(const std::string& program, const std::vector<std::string>& arguments);

// Makes the caller's process group the foreground group of the terminal on fd again.
// A child that made itself a group of its own (an interactive shell) and died without
// handing the terminal back (SIGKILL) leaves the caller in the background, where
// setting the terminal modes would stop it; SIGTTOU is ignored for the call, since a
// background group may not change the foreground otherwise.
void takeForeground(int fd);

}  // namespace platform
