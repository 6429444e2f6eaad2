#include "editor/editor_state.h"

#include <cstring>

namespace editor {

namespace {

// Global because the panes, the clipboard and the fields last from one editing run
// to the next while the program runs. Put back by resetEditorState.
EditorSession session;

}  // namespace

int16_t& minSection = session.settings.minSection;
uint8_t& syncCommented = session.settings.syncCommented;

EditorSession& editorSession() {
    return session;
}

void resetEditorState() {
    session.panes = Panes{};
    clearClipboard();
    session.sectionDisplayOff = 0;
    session.autoSync = 0;
    session.includeDepth = 0;
    session.searchText[0] = '\0';
    session.gotoLineNumber = 0;
    std::memset(session.lineEditText, 0, sizeof session.lineEditText);
    session.searchField.clearFields();
    session.gotoLineField.clearFields();
    session.lineEditField.clearFields();
}

}  // namespace editor
