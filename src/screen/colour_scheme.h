// The 17 colour slots every element of the screen takes its colours from.
#pragma once

#include <cstdint>

#include "screen/screen_model.h"

namespace screen {

enum ColourSlot : uint8_t {
    kSlotDesktop = 0,
    kSlotBottomString = 1,
    kSlotMenuBorder = 2,
    kSlotMenuTitle = 3,
    kSlotMenuNormal = 4,
    kSlotMenuSelected = 5,
    kSlotEditBorder = 6,
    kSlotEditNormalActive = 7,
    kSlotEditNormalComment = 8,
    kSlotEditSelectedActive = 9,
    kSlotEditSelectedComment = 10,
    kSlotEditString = 11,
    kSlotEditInfo = 12,
    kSlotEditSaveWindow = 13,
    kSlotToolsBorder = 14,
    kSlotToolsText = 15,
    kSlotHelp = 16,
};

constexpr int kColourSlots = 17;

extern uint8_t colourScheme[kColourSlots];
extern const uint8_t defaultColourScheme[kColourSlots];
// The names the colours dialog shows, 29 characters each.
extern const char* const colourSlotNames[kColourSlots];

// Foreground and background of a slot, as drawing operations take them.
inline int16_t slotForeground(int slot) {
    return foregroundOf(colourScheme[slot]);
}
inline int16_t slotBackground(int slot) {
    return backgroundOf(colourScheme[slot]);
}

void resetColourScheme();

}  // namespace screen
