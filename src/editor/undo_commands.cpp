#include "editor/undo_commands.h"

#include "doc/edit_file.h"
#include "platform/key_words.h"
#include "screen/key_reader.h"
#include "widgets/menu_list.h"

namespace {

bool isExtended() {
    return lastChar == keys::kCharExtended;
}

// The bar on line: on its row when the line is on the page, else at the top of it.
int16_t barTo(EditFile& view, int32_t line) {
    if (line < 0) return kListHandled;
    if (line >= view.topItem() && line < view.topItem() + view.pageRows() && line < view.count())
        view.setCurrent(line);
    else
        view.showAtTop(line);
    view.drawAll();
    return kListMoved;
}

}  // namespace

int16_t undoChange(EditFile& view, int16_t key) {
    const bool ctrlZ = key == keys::kCharCtrlZ && !isExtended();
    const bool altBackspace = key == keys::scanOf(keys::kAltBackspace) && isExtended();
    if (!ctrlZ && !altBackspace) return key;
    return barTo(view, view.undo());
}

int16_t redoChange(EditFile& view, int16_t key) {
    if (key != keys::kCharCtrlY || isExtended()) return key;
    return barTo(view, view.redo());
}
