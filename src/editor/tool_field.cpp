/*
 * Colours, shows and edits a tool's single input field, either on its own or inside a window of
 * its own. editInToolWindow opens a double-framed window and titles it, then hands over to
 * editToolField. editToolField recolours the field from the current scheme and shows the cursor
 * only for the edit itself. The window is closed afterwards, and the edit's result is returned
 * unchanged.
 */
#include "editor/tool_field.h"

#include "screen/colour_scheme.h"
#include "screen/screen_model.h"
#include "screen/windows.h"
#include "widgets/input_field.h"

namespace editor {

using widgets::InputField;

using screen::closeWindow;
using screen::doubleFrame;
using screen::drawWindowTitle;
using screen::kCursorHidden;
using screen::kCursorShown;
using screen::kSlotToolsBorder;
using screen::kSlotToolsText;
using screen::openWindow;
using screen::SavedWindow;
using screen::setCursorType;
using screen::slotBackground;
using screen::slotForeground;

void colourToolField(InputField& field, int slot) {
    // Only the first sub-field of the field gets the slot's colours.
    field.fields.front().fg = slotForeground(slot);
    field.fields.front().bg = slotBackground(slot);
}

int16_t editToolField(InputField& field, int slot) {
    colourToolField(field, slot);
    setCursorType(kCursorShown);
    const int16_t result = field.edit();
    setCursorType(kCursorHidden);
    return result;
}

int16_t editInToolWindow(ToolWindowPlace place, const char* title, int titleSlot,
                         InputField& field) {
    SavedWindow window = openWindow(place.left, place.top, place.right, place.bottom,
                                    slotForeground(kSlotToolsBorder),
                                    slotBackground(kSlotToolsBorder), doubleFrame, 1);
    drawWindowTitle(window, title, slotForeground(titleSlot), slotBackground(titleSlot));
    const int16_t result = editToolField(field, kSlotToolsText);
    // The window is closed whatever the edit returned.
    closeWindow(window);
    return result;
}

}  // namespace editor
