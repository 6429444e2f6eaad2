// Flags of the line store that the rest of the program sets and reads, kept in one
// object so that a test puts them back with one call.
#pragma once

#include <cstdint>

namespace doc {

struct DocumentFlags {
    // Saving makes no backup copy (/N on the command line, " BAK files " in the menu).
    uint8_t noBackups = 0;
    // Set when a file was written at the end; becomes the exit status.
    uint8_t anyFileSaved = 0;
    // Set once the user has been told that a file keeps no journal of its changes:
    // one word a run, not one per file.
    uint8_t noJournalSaid = 0;
};

// Global: a setting, the exit status of the one process, and what it has said once.
extern DocumentFlags documentFlags;

// The flags under the names the program uses.
extern uint8_t& noBackups;
extern uint8_t& anyFileSaved;
extern uint8_t& noJournalSaid;

// Every flag cleared, as before the program first starts.
void resetDocumentFlags();

}  // namespace doc
