// F3 in the editor: the editing screen opens a second file, or, with two files
// shown, gives the keyboard to the other pane.
#pragma once

#include <cstdint>

namespace editor {
class EditorView;
}

namespace editor {

// Ends the editing loop asking for the other pane: kCommandSwitchPane with two
// panes, else kCommandSecondFile.
int16_t askForOtherPane(EditorView& view, int16_t key);

}  // namespace editor
