// How the program ends: its exit statuses, and the request that carries an end
// begun inside any key read back to the main routine.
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

// Thrown by the Alt-X binding from inside whichever key read took the key, however
// deep in the menus, the editor and the dialogs; the main routine catches it and
// runs the end there. What it unwinds keeps nothing the end needs: the files are in
// the file table, and the windows stay on the screen under the save questions.
struct EndRequested {};

}  // namespace app
