// The end of the program: every file offered for saving, the settings written,
// and what happens when the program is made to end without asking.
#pragma once

namespace app {

// Offers every fileTable entry for saving, releases the table, writes the settings
// when they changed. A file that cannot be written is offered again; when the user
// declines, or will not overwrite a file changed on disk since it was read, its
// lines go to an emergency copy beside it, and the screen and the closing text say
// where. Does nothing when already running.
void shutDown();
// The Alt-X binding: throws EndRequested, so that the main routine runs the end.
// Does nothing while the end runs: its questions read keys too, and a second end
// would go over entries already released.
void exitWithSave();
// kExitFileNotWritten when a file was left unwritten, else 1 when a file was
// written, else 0.
int exitStatus();

// What the end sequence keeps while and after it runs.
struct EndState {
    // Set while (and after) the end sequence runs: an Alt-X pressed during its
    // questions must not start it a second time over entries already released.
    bool shuttingDown = false;
    // Set when a changed file could not be written at the end.
    bool fileLeftUnwritten = false;
};

// The termination hook for SIGHUP and SIGTERM, called with the terminal already
// given back: every loaded, modified file's lines go to an emergency copy beside
// it, the files themselves untouched, and one line per file tells the user.
void writeEmergencyCopies();

// The end sequence as before it first runs (tests start here).
void resetShutDown();

}  // namespace app
