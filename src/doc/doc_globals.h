// Flags of the line store that the rest of the program sets and reads.
#pragma once

#include <cstdint>

namespace doc {

// Saving makes no backup copy (/N on the command line, " BAK files " in the menu).
extern uint8_t noBackups;
// Set when a file was written at the end; becomes the exit status.
extern uint8_t anyFileSaved;
// Set once the user has been told that a file keeps no journal of its changes: one
// word a run, not one per file.
extern uint8_t noJournalSaid;

// Every flag cleared, as before the program first starts.
void resetDocumentFlags();

}  // namespace doc
