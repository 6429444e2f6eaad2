// Two files side by side: F8 moves the other pane to the line that sets the same
// keyword, Alt-F8 makes it follow after every key, Ctrl-F8 chooses whether
// commented lines take part.
#pragma once

#include <cstdint>

class EditorView;

// Every key but F8, while automatic synchronising is on and two panes are shown,
// queues an F8, so the other pane follows before the next key.
void queueAutoSync(int16_t key);

int16_t syncOtherPaneCommand(EditorView& view, int16_t key);
int16_t switchAutoSync(EditorView& view, int16_t key);
int16_t switchSyncCommented(EditorView& view, int16_t key);
