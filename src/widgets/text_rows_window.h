// A framed, shadowed window of text rows in the middle of the screen, with a bar
// that goes through them as in every list (Up, Down, PgUp, PgDn, Home, End, the
// wheel): the set-up's findings, the changes to a file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "screen/screen_model.h"

namespace widgets {

struct TextRow {
    std::string text;
    // The row's colour, or 0 for the window's own.
    screen::Attribute colour = 0;
};

// What the window looks like: its title on the top frame, the colour-scheme slots
// of its frame and rows and of its bar, and the help context while it is open.
struct TextRowsLook {
    const char* title;
    int windowSlot;
    int barSlot;
    uint8_t helpContext;
};

// Shows the rows (at least one) cut to the window, as wide and as tall as the screen
// allows, until Enter, a click on a row or Esc. The row chosen (0-based), or -1 for
// Esc. helpContext is put back as it was.
int32_t runTextRows(const TextRowsLook& look, const std::vector<TextRow>& rows);

}  // namespace widgets
