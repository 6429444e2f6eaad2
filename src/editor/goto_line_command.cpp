#include "editor/goto_line_command.h"

#include "editor/editor_view.h"

int16_t gotoLineNumber = 0;

int16_t goToLine(EditorView&, int16_t key) {
    return key;
}
