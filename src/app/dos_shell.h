// The DOS shell: the user's screen and the user's shell (or the configured shell
// program) for a while, then the program's screen exactly as it was.
#pragma once

#include <string>
#include <vector>

namespace app {

// What the shell runs: the configured shell program itself when it exists, else
// the user's shell ($SHELL, else /bin/sh); a host path.
std::string shellCommand();

// F10 and the main menu's " DosShell     F10 ": the settings are written first when
// they changed; the edits stay in memory. Comes back into whatever read the key.
void dosShell();

}  // namespace app
