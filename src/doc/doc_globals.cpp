/*
 * Binds each flag name to a field of one object, so one assignment resets them all.
 */
#include "doc/doc_globals.h"

namespace doc {

DocumentFlags documentFlags;

uint8_t& noBackups = documentFlags.noBackups;
uint8_t& anyFileSaved = documentFlags.anyFileSaved;
uint8_t& noJournalSaid = documentFlags.noJournalSaid;

void resetDocumentFlags() {
    documentFlags = DocumentFlags{};
}

}  // namespace doc
