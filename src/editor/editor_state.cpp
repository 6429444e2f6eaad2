#include "editor/editor_state.h"

#include "editor/block_commands.h"

uint8_t sectionDisplayOff = 0;
uint8_t autoSync = 0;

namespace {

// Put back by resetEditorState.
EditorSession session;

}  // namespace

EditorSession& editorSession() {
    return session;
}

void resetEditorState() {
    sectionDisplayOff = 0;
    autoSync = 0;
    clearClipboard();
    session.includeDepth = 0;
    session.searchText[0] = '\0';
    session.gotoLineNumber = 0;
    session.searchField.clearFields();
    session.gotoLineField.clearFields();
}
