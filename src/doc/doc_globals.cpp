#include "doc/doc_globals.h"

namespace doc {

// Global: a setting, the exit status of the one process, and what it has said once.
uint8_t noBackups = 0;
uint8_t anyFileSaved = 0;
uint8_t noJournalSaid = 0;

void resetDocumentFlags() {
    noBackups = 0;
    anyFileSaved = 0;
    noJournalSaid = 0;
}

}  // namespace doc
