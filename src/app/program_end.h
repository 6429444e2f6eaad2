// How the program ends: its exit statuses, and the one way to end at once from
// wherever a key binding runs.
#pragma once

namespace app {

enum ExitStatus : int {
    kExitNothingWritten = 0,  // normal end, no file written
    kExitFileWritten = 1,     // normal end, at least one file written
    kExitFatal = 2,           // the program could not start
    // A changed file could not be written at the end; its lines went to an
    // emergency copy (named on the screen) or, when even that failed, were lost.
    kExitFileNotWritten = 3,
};

// What endProgram does after the user's screen is back: std::exit by default. Tests
// that run the whole program in-process put a handler here that unwinds instead.
using ProgramEndHandler = void (*)(int status);
void setProgramEndHandler(ProgramEndHandler handler);

// Gives the user's screen back and ends the program with status; never returns.
[[noreturn]] void endProgram(int status);

}  // namespace app
