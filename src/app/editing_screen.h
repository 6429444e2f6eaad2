// The editing screen: the file picked from the pick list in a pane that fills the
// screen between the top line and the key-help line, or two files in two panes one
// above the other, each with its own editor view.
#pragma once

#include <cstdint>

namespace app {

// 0 when the user left the pick list with Esc at once, 1 when the last pane was
// closed. A file that cannot be loaded into the first pane brings the pick list
// back, so the user can pick another. With picked (an entry numbered from 1) that
// file opens first, without the pick list.
int16_t editFiles(int16_t picked = 0);

}  // namespace app
