// The one field of an editor tool (the line editor, search, go to line).
#pragma once

#include <cstdint>

#include "screen/windows.h"

namespace widgets {
class InputField;
}

namespace editor {

// Gives the field the colours of a colour-scheme slot: the scheme may have changed
// since the field was built.
void colourToolField(widgets::InputField& field, int slot);

// The field in its slot's colours, edited with the cursor shown; the cursor is
// hidden again after. Returns what InputField::edit returns.
int16_t editToolField(widgets::InputField& field, int slot);

// A double-framed window in the Tools Border colours with a shadow, titled in the
// slot's colours, that holds the field while it is edited, closed after.
int16_t editInToolWindow(const screen::Placement& place, const char* title, int titleSlot,
                         widgets::InputField& field);

}  // namespace editor
