// How code-page-437 glyphs reach a terminal that cannot show them in UTF-8: the box
// and line characters through the terminal's own line set, the rest as close ASCII.
#pragma once

#include <cstdint>

namespace platform {

// The VT100 line-set letter (the key of ncurses' acs_map: 'l' is the top-left
// corner, 'q' a horizontal line, 'a' the checker board) that stands for the byte,
// or 0 when the line set has nothing close. Double lines fall back to single ones.
char lineSetLetter(uint8_t byte);

// A printable ASCII character close to the byte's glyph.
char asciiFallback(uint8_t byte);

}  // namespace platform
