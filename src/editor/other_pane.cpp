#include "editor/other_pane.h"

#include <algorithm>

#include "doc/edit_file.h"
#include "editor/editor_state.h"
#include "screen/screen_model.h"
#include "screen/windows.h"

namespace {

// The rows the pane shows lines on: its rectangle, or fewer when the file is shorter.
// The editing screen sets pageRows from the rectangle alone when it splits the screen.
int32_t rowsShown(const EditFile& file) {
    return std::min<int32_t>(file.y2 - file.y1 + 1, file.count);
}

// The rule of the list loop: a position past the last page moves back to it.
void keepLastPageFull(EditFile& file) {
    if (file.topItem > file.count - file.pageRows) {
        file.topItem = file.count - file.pageRows;
        file.barRow = file.current - file.topItem + 1;
    }
}

}  // namespace

EditFile* otherPaneFile() {
    return editorSession().panes.twoPaneMode
               ? editorSession().panes.file[1 - editorSession().panes.active]
               : nullptr;
}

void showLineAtTop(EditFile& file, int32_t line) {
    file.pageRows = rowsShown(file);
    file.topItem = file.current = line;
    file.barRow = 1;
    keepLastPageFull(file);
}

void keepBarInPane(EditFile& file) {
    file.pageRows = rowsShown(file);
    if (file.barRow > file.pageRows) {
        file.barRow = file.pageRows;
        file.topItem = file.current - file.barRow + 1;
    }
    keepLastPageFull(file);
}

void redrawOtherPane(bool withBar) {
    EditFile* other = otherPaneFile();
    if (!other) return;
    const TextInfo kept = getTextInfo();
    selectWindowInterior(editorSession().panes.window[1 - editorSession().panes.active]);
    other->drawAll();
    if (withBar && other->count > 0)
        other->paintRow(static_cast<int16_t>(other->barRow),
                        static_cast<Attribute>(other->barAttr));
    setWindow(kept.windowLeft, kept.windowTop, kept.windowRight, kept.windowBottom);
}
