#include "editor/undo_commands.h"

#include "doc/edit_file.h"
#include "editor/editor_view.h"
#include "platform/key_words.h"
#include "widgets/menu_list.h"

namespace editor {

using widgets::kListHandled;
using widgets::kListMoved;

namespace {

// The bar on line: on its row when the line is on the page, else at the top of it.
int16_t barTo(EditorView& view, int32_t line) {
    if (line < 0) return kListHandled;
    if (line >= view.topItem() && line < view.topItem() + view.pageRows() && line < view.count())
        view.setCurrent(line);
    else
        view.showAtTop(line);
    view.drawAll();
    return kListMoved;
}

}  // namespace

int16_t undoChange(EditorView& view, CommandKey key) {
    const bool ctrlZ = key.number == keys::kCharCtrlZ && !key.extended;
    const bool altBackspace = key.number == keys::scanOf(keys::kAltBackspace) && key.extended;
    if (!ctrlZ && !altBackspace) return key.number;
    return barTo(view, view.undo());
}

int16_t redoChange(EditorView& view, CommandKey key) {
    if (key.number != keys::kCharCtrlY || key.extended) return key.number;
    return barTo(view, view.redo());
}

}  // namespace editor
