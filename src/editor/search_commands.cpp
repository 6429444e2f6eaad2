#include "editor/search_commands.h"

#include "editor/editor_view.h"

char searchText[256];

int16_t search(EditorView&, int16_t key) {
    return key;
}

int16_t continueSearch(EditorView&, int16_t key) {
    return key;
}
