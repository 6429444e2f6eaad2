/*
 * Opens a tool window, waits for one raw BIOS key word and shows it in hexadecimal until another
 * key is pressed. The window's redraw callback shares read and word with the body. A repaint
 * before the read shows the prompt, and one after it shows the code.
 */
#include "editor/scan_code_viewer.h"

#include <cstdio>

#include "editor/editor_view.h"
#include "screen/colour_scheme.h"
#include "screen/key_reader.h"
#include "screen/screen_model.h"
#include "screen/text_writers.h"
#include "screen/windows.h"

namespace editor {

using screen::colourScheme;
using screen::drawWindowTitle;
using screen::kSlotMenuTitle;
using screen::kSlotToolsBorder;
using screen::kSlotToolsText;
using screen::putColouredTextAtCursor;
using screen::putTextInWindow;
using screen::readBiosKeyWord;
using screen::SavedWindow;
using screen::setTextAttribute;
using screen::slotBackground;
using screen::slotForeground;
using screen::waitForAnyKey;

int16_t showScanCode(EditorView&, int16_t key) {
    bool read = false;
    uint16_t word = 0;
    const screen::WindowGuard window(
        screen::aroundHalves(-17, -2, 5, 0),
        {.foreground = slotForeground(kSlotToolsBorder),
         .background = slotBackground(kSlotToolsBorder)},
        [&read, &word](SavedWindow opened) {
            drawWindowTitle(opened, " Get Scan Code ", slotForeground(kSlotMenuTitle),
                            slotBackground(kSlotMenuTitle));
            if (!read) {
                putColouredTextAtCursor("  Press a key ...", slotForeground(kSlotToolsText),
                                        slotBackground(kSlotToolsText));
                return;
            }
            setTextAttribute(colourScheme[kSlotToolsText]);
            char text[32];
            // %04X always gives at least four hex digits; for example, a key word of 3C00h shows
            // as 3C00.
            std::snprintf(text, sizeof text, "Scan Code is %04X", static_cast<unsigned>(word));
            putTextInWindow(2, 0, text);
        });
    // Straight from the keyboard buffer: no binding (F1 help, F10 shell) takes the
    // key the user wants to see.
    word = readBiosKeyWord();
    // Set before drawing, so that a redraw while waiting for the next key shows the code rather
    // than the prompt.
    read = true;
    setTextAttribute(colourScheme[kSlotToolsText]);
    char text[32];
    std::snprintf(text, sizeof text, "Scan Code is %04X", static_cast<unsigned>(word));
    putTextInWindow(2, 0, text);
    // The key that closes the window is used up here and not passed on; the command returns the
    // key it was given.
    waitForAnyKey();
    return key;
}

}  // namespace editor
