#include "editor/scan_code_viewer.h"

#include <cstdio>

#include "editor/editor_view.h"
#include "screen/colour_scheme.h"
#include "screen/key_reader.h"
#include "screen/screen_model.h"
#include "screen/text_writers.h"
#include "screen/windows.h"

namespace editor {

using screen::closeWindow;
using screen::colourScheme;
using screen::doubleFrame;
using screen::drawWindowTitle;
using screen::kSlotMenuTitle;
using screen::kSlotToolsBorder;
using screen::kSlotToolsText;
using screen::openWindow;
using screen::putColouredTextAtCursor;
using screen::putTextInWindow;
using screen::readBiosKeyWord;
using screen::SavedWindow;
using screen::setTextAttribute;
using screen::slotBackground;
using screen::slotForeground;
using screen::waitForAnyKey;

int16_t showScanCode(EditorView&, int16_t key) {
    SavedWindow window = openWindow(23, 10, 45, 12, slotForeground(kSlotToolsBorder),
                                    slotBackground(kSlotToolsBorder), doubleFrame, 1);
    drawWindowTitle(window, " Get Scan Code ", slotForeground(kSlotMenuTitle),
                    slotBackground(kSlotMenuTitle));
    putColouredTextAtCursor("  Press a key ...", slotForeground(kSlotToolsText),
                            slotBackground(kSlotToolsText));
    // Straight from the keyboard buffer: no binding (F1 help, F10 shell) takes the
    // key the user wants to see.
    const uint16_t word = readBiosKeyWord();
    setTextAttribute(colourScheme[kSlotToolsText]);
    char text[32];
    std::snprintf(text, sizeof text, "Scan Code is %04X", static_cast<unsigned>(word));
    putTextInWindow(2, 0, text);
    waitForAnyKey();
    closeWindow(window);
    return key;
}

}  // namespace editor
