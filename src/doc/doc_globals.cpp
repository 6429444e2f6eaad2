#include "doc/doc_globals.h"

uint8_t noBackups = 0;
uint8_t anyFileSaved = 0;

void resetDocumentFlags() {
    noBackups = 0;
    anyFileSaved = 0;
}
