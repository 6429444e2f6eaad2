// The state of the editing screen's one or two panes. The editing screen sets it;
// the editor view reads it (the active pane's window, and both files when the two
// panes are compared). It lives in the editor's session (editor_state.h).
#pragma once

#include <cstdint>

#include "screen/windows.h"

namespace doc {
class EditFile;
}

namespace editor {

struct Panes {
    // The file in the upper pane (index 0, also the only pane when the screen is
    // not split) and in the lower pane (index 1); null for an empty pane.
    doc::EditFile* file[2] = {nullptr, nullptr};
    // The framed window of each pane.
    screen::SavedWindow window[2] = {nullptr, nullptr};
    // The pane that has the keyboard, 0 or 1.
    uint8_t active = 0;
    // 1 while the screen is split.
    uint8_t twoPaneMode = 0;
    // The panes' last list row before a split, to give both files the full height
    // back.
    int16_t fullBottom = 0;
};

// The row (0-based) that separates the panes of a split screen: the lower pane's
// first frame row. Only on an odd number of rows is that halfRows.
int16_t separatorRow();

}  // namespace editor
