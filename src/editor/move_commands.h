// Commands that move the bar: one line (past commented lines while Shift is held),
// within the page, to either end of the document, and from section to section.
#pragma once

#include <cstdint>

namespace editor {
class EditorView;
}

namespace editor {

// Up and Down, and the keypad's 8 and 2 that Shift turns them into. With Shift held
// and a commented line next in that direction, the same move is queued again, so
// the bar runs on to the next active line.
int16_t moveUp(EditorView& view, int16_t key);
int16_t moveDown(EditorView& view, int16_t key);
// Home and End: the first and the last row of the page.
int16_t barToPageTop(EditorView& view, int16_t key);
int16_t barToPageBottom(EditorView& view, int16_t key);
// Ctrl-Home and Ctrl-End: the first and the last line.
int16_t toFirstLine(EditorView& view, int16_t key);
int16_t toLastLine(EditorView& view, int16_t key);
// Ctrl-PgDn and Ctrl-PgUp: the next header below the bar (else the last line), the
// previous header above it (else the first line), shown on the pane's first row.
int16_t nextSection(EditorView& view, int16_t key);
int16_t previousSection(EditorView& view, int16_t key);

}  // namespace editor
