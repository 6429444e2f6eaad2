/*
 * Turns F3 into a pane command, depending on whether the screen is split now.
 */
#include "editor/pane_commands.h"

#include "editor/command_table.h"
#include "editor/editor_state.h"
#include "editor/editor_view.h"

namespace editor {

int16_t askForOtherPane(EditorView&, int16_t) {
    return editorSession().panes.twoPaneMode ? kCommandSwitchPane : kCommandSecondFile;
}

}  // namespace editor
