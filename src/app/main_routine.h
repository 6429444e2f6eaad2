// The program's main routine: start-up in its order, the main menu's loop, the end.
#pragma once

namespace app {

// Runs the program on the backend already set, with the DOS arguments (without the
// program's own name), and returns the exit status. Alt-X ends the program through
// endProgram without returning here.
int morvanteMain(int count, const char* const* arguments);

}  // namespace app
