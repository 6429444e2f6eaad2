// The bottom row: the keys of the screen the user is in, one 80-character line
// per help context.
#pragma once

#include <cstdint>

#include "widgets/help_context.h"

namespace widgets {

extern const char keyHelpLines[kHelpContexts][81];

// Draws the line of the current helpContext when it differs from the one drawn
// last; the cursor does not move.
void refreshKeyHelp();

// Forgets the line drawn last, so that the next refresh draws.
void resetKeyHelp();

}  // namespace widgets
