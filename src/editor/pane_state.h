// The state of the editing screen's one or two panes. The editing screen sets it;
// the editor view reads it (the active pane's window, and both files when the two
// panes are compared).
#pragma once

#include <cstdint>

#include "screen/windows.h"

class EditFile;

// The file in the upper pane (index 0, also the only pane when the screen is not
// split) and in the lower pane (index 1); null for an empty pane.
extern EditFile* paneFile[2];
// The framed window of each pane.
extern SavedWindow paneWindow[2];
// The pane that has the keyboard, 0 or 1.
extern uint8_t activePane;
// 1 while the screen is split.
extern uint8_t twoPaneMode;
// What the editing loop ended with: 1 leave the pane, 2 open a second file,
// 3 switch panes, anything else nothing to do.
extern uint8_t editorResult;

// The row (0-based) that separates the panes of a split screen: the lower pane's
// first frame row. Only on an odd number of rows is that halfRows.
int16_t separatorRow();

// No pane, nothing split, no result: the state before the editing screen first runs.
void resetPaneState();
