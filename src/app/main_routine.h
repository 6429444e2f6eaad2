// The program's main routine: start-up in its order, the main menu's loop, the end.
#pragma once

namespace app {

// Runs the program on the backend already set, with the DOS arguments (without the
// program's own name), and returns the exit status. Every way out comes back here
// and the end runs here: Esc or " Exit " in the main menu return from its loop,
// Alt-X anywhere unwinds to it (EndRequested), a fatal start-up error returns.
int morvanteMain(int count, const char* const* arguments);

}  // namespace app
