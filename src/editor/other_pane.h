// The pane that does not have the keyboard, as the synchronisation and the include
// window reach it: its file, where its bar stands, and its redrawing in place.
#pragma once

#include <cstdint>

namespace doc {
class EditFile;
}

namespace editor {

// The file of the other pane while the screen is split; null otherwise.
doc::EditFile* otherPaneFile();

// Shows line on the first row of the file's pane, with the bar on it; near the end
// of the file the last page stays full.
void showLineAtTop(doc::EditFile& file, int32_t line);

// Redraws the other pane in its window (with its bar on when withBar) and makes the
// text window that was current before current again.
void redrawOtherPane(bool withBar);

}  // namespace editor
