#include "editor/scan_code_viewer.h"

#include "editor/editor_view.h"

int16_t showScanCode(EditorView&, int16_t key) {
    return key;
}
