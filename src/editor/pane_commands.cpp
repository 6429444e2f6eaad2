#include "editor/pane_commands.h"

#include "editor/command_table.h"
#include "editor/editor_state.h"

namespace editor {

using doc::EditFile;

int16_t askForOtherPane(EditFile&, int16_t) {
    return editorSession().panes.twoPaneMode ? kCommandSwitchPane : kCommandSecondFile;
}

}  // namespace editor
