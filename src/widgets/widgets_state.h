// What the widgets keep from one draw to the next for the one screen: the help
// context and what the top and bottom rows show now. One object, so that a test
// puts all of it back with one call.
#pragma once

#include <cstdint>

namespace widgets {

// What the status part shows now. The memory is kept as shown (amount and unit),
// so that the usual drift of a few kilobytes redraws nothing while megabytes are shown.
struct ShownStatus {
    uint32_t memory = 0;  // amount << 2 | unit (1 k, 2 M, 3 G): never 0
    uint8_t minute = 0;
    uint16_t insert = 0;  // bit 7 of the keyboard flags; 255 forces a redraw
};

struct WidgetsState {
    // helpContext (help_context.h): the screen that has the keyboard, the main
    // menu's (0) at start.
    uint8_t helpContext = 0;
    // The context whose key-help line the bottom row shows; 65535 is none, so that
    // the first refresh draws.
    uint16_t keyHelpShown = 65535;
    ShownStatus statusShown;
};

// Global because the widgets draw on the one screen and F1 is a key of the whole
// program.
extern WidgetsState widgetsState;

// Everything as before the program first starts: the main menu's context, nothing
// shown on the top and bottom rows.
void resetWidgetsState();

}  // namespace widgets
