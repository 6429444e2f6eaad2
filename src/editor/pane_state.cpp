/*
 * Derives the separator row as the screen's rows minus the lower half's rows, minus one.
 */
#include "editor/pane_state.h"

#include "screen/screen_model.h"

namespace editor {

using screen::halfRows;
using screen::screenRows;

int16_t separatorRow() {
    return static_cast<int16_t>(screenRows - halfRows - 1);
}

}  // namespace editor
