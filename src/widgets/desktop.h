// The background every window opens over: the desktop fill and the title at the
// left of the top row.
#pragma once

namespace widgets {

// Character B0h (light shade) in the Desktop colours in every cell of the screen.
void fillDesktop();
// " MORVANTE Version 2.0" on columns 0-44 of row 0 in the Bottom String colours,
// closed by a vertical bar at column 43 and a blank before the status part.
void drawTitleLine();

}  // namespace widgets
