#include "editor/block_commands.h"

#include "doc/line_text.h"
#include "editor/editor_view.h"
#include "widgets/menu_list.h"

char* clipboard[kClipboardSize] = {};
int16_t clipboardCount = -1;

void clearClipboard() {
    for (int16_t i = 0; i < clipboardCount; ++i) {
        freeLineText(clipboard[i]);
        clipboard[i] = nullptr;
    }
    clipboardCount = -1;
}

int16_t markBlock(EditorView&, int16_t) {
    return kListMoved;
}

int16_t copyBlock(EditorView&, int16_t key) {
    return key;
}

int16_t pasteBlock(EditorView&, int16_t key) {
    return key;
}
