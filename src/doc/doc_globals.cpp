#include "doc/doc_globals.h"

namespace doc {

// Global: a setting, and the exit status of the one process.
uint8_t noBackups = 0;
uint8_t anyFileSaved = 0;

void resetDocumentFlags() {
    noBackups = 0;
    anyFileSaved = 0;
}

}  // namespace doc
