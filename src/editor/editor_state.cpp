#include "editor/editor_state.h"

#include <cstring>

namespace {

// Put back by resetEditorState.
EditorSession session;

}  // namespace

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
