// The end of the program: every file offered for saving, the settings written,
// and what happens when the program is made to end without asking.
#pragma once

#include <cstdint>

// Set while (and after) the end sequence runs: an Alt-X pressed during its
// questions must not start it a second time over entries already released.
extern uint8_t shuttingDown;
// Set when a changed file could not be written at the end.
extern uint8_t fileLeftUnwritten;

// Offers every FileTable entry for saving, releases the table, writes the settings
// when they changed. A file that cannot be written is offered again; when the user
// declines, or will not overwrite a file changed on disk since it was read, its
// lines go to an emergency copy beside it, and the screen and the closing text say
// where. Does nothing when already running.
void shutDown();
// The Alt-X binding: shutDown, then the end of the program with exitStatus().
void exitWithSave();
// kExitFileNotWritten when a file was left unwritten, else 1 when a file was
// written, else 0.
int exitStatus();

// The termination hook for SIGHUP and SIGTERM, called with the terminal already
// given back: every loaded, modified file's lines go to an emergency copy beside
// it, the files themselves untouched, and one line per file tells the user.
void writeEmergencyCopies();

// Both flags cleared (tests start here).
void resetShutDown();
