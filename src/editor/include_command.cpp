#include "editor/include_command.h"

#include "editor/editor_view.h"

int16_t openIncludeFileCommand(EditorView&, int16_t key) {
    return key;
}
