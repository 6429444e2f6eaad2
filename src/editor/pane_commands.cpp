#include "editor/pane_commands.h"

#include "editor/command_table.h"
#include "editor/pane_state.h"

int16_t askForOtherPane(EditorView&, int16_t) {
    return twoPaneMode ? kCommandSwitchPane : kCommandSecondFile;
}
