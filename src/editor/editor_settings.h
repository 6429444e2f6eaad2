// The editor's two stored settings; the settings file keeps them between runs.
#pragma once

#include <cstdint>

namespace editor {

// Fewest sections for which the editor offers its section menu.
extern int16_t minSection;
// Synchronisation of the two panes: 1 compares all lines, 0 only active ones.
extern uint8_t syncCommented;

}  // namespace editor
