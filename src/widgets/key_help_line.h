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

// A one-line note on the bottom row in place of the keys (cut or padded to the
// width): it stays while the screen it was shown in keeps the keyboard, until
// endKeyHelpNote; then the keys come back at the next refresh.
void showKeyHelpNote(const char* text);
void endKeyHelpNote();

}  // namespace widgets
