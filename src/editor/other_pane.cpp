#include "editor/other_pane.h"

#include "doc/edit_file.h"
#include "editor/editor_state.h"
#include "screen/screen_model.h"
#include "screen/windows.h"

namespace editor {

using doc::EditFile;

using screen::getTextInfo;
using screen::selectWindowInterior;
using screen::setWindow;
using screen::TextInfo;

EditFile* otherPaneFile() {
    return editorSession().panes.twoPaneMode
               ? editorSession().panes.file[1 - editorSession().panes.active]
               : nullptr;
}

// The other pane's list is not running: its position is made valid here, as its
// loop would make it.
void showLineAtTop(EditFile& file, int32_t line) {
    file.showAtTop(line);
    file.fitToRows();
}

void redrawOtherPane(bool withBar) {
    EditFile* other = otherPaneFile();
    if (!other) return;
    const TextInfo kept = getTextInfo();
    selectWindowInterior(editorSession().panes.window[1 - editorSession().panes.active]);
    other->drawAll();
    if (withBar && other->count() > 0)
        other->paintRow(static_cast<int16_t>(other->barRow()), other->barAttr());
    setWindow(kept.windowLeft, kept.windowTop, kept.windowRight, kept.windowBottom);
}

}  // namespace editor
