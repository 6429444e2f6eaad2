// The editor's two stored settings; the settings file keeps them between runs.
#pragma once

#include <cstdint>

namespace editor {

struct EditorSettings {
    // Fewest sections for which the editor offers its section menu.
    int16_t minSection = 4;
    // Synchronisation of the two panes: 1 compares all lines, 0 only active ones.
    uint8_t syncCommented = 1;
};

// The settings, kept in the editor's session (editor_state.h), under the names the
// program uses.
extern int16_t& minSection;
extern uint8_t& syncCommented;

}  // namespace editor
