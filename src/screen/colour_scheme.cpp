/*
 * Holds the live colour scheme the screen draws with, its never-written defaults and the slot
 * names the colours dialog shows. resetColourScheme copies the defaults back over the live scheme.
 */
#include "screen/colour_scheme.h"

#include <cstring>

namespace screen {

// Written once; a macro so that both arrays are filled before any code runs.
#define MORVANTE_DEFAULT_COLOURS                                                              \
    0x13, 0x70, 0x71, 0x1F, 0x70, 0x1E, 0x1E, 0x1E, 0x17, 0x4E, 0x78, 0x4F, 0x1F, 0x4E, 0x70, \
        0x71, 0x2E

// Never written, so resetColourScheme always has the original values to copy from.
const uint8_t defaultColourScheme[kColourSlots] = {MORVANTE_DEFAULT_COLOURS};
// The live scheme: slotForeground and slotBackground read it, and it starts equal to the defaults.
uint8_t colourScheme[kColourSlots] = {MORVANTE_DEFAULT_COLOURS};

#undef MORVANTE_DEFAULT_COLOURS

// Indexed by ColourSlot, so the names must stay in the enumeration's order.
const char* const colourSlotNames[kColourSlots] = {
    "        Desktop              ", "        Bottom String        ",
    "Menu    Border               ", "Menu    Title                ",
    "Menu    Normal               ", "Menu    Selected             ",
    "Edit    Border               ", "Edit    Normal Active Str.   ",
    "Edit    Normal Coment Str.   ", "Edit    Selected Active Str. ",
    "Edit    Selected Coment Str. ", "Edit    Edit String          ",
    "Edit    Info                 ", "Edit    Save File Window     ",
    "Tools   Border               ", "Tools   Text                 ",
    "Help                         ",
};

void resetColourScheme() {
    // kColourSlots bytes is the whole array, since each slot is one uint8_t.
    std::memcpy(colourScheme, defaultColourScheme, kColourSlots);
}

}  // namespace screen
