#include "widgets/help_window.h"

#include "platform/key_words.h"
#include "screen/colour_scheme.h"
#include "screen/key_reader.h"
#include "screen/screen_model.h"
#include "screen/text_writers.h"
#include "screen/windows.h"
#include "widgets/help_context.h"
#include "widgets/help_pages.h"

namespace widgets {

using screen::closeWindow;
using screen::colourScheme;
using screen::disableKeyBinding;
using screen::doubleFrame;
using screen::drawWindowTitle;
using screen::enableKeyBinding;
using screen::flushInput;
using screen::halfColumns;
using screen::halfRows;
using screen::kSlotHelp;
using screen::mouseButtonDown;
using screen::openWindow;
using screen::putTextInWindow;
using screen::SavedWindow;
using screen::setTextAttribute;
using screen::slotBackground;
using screen::slotForeground;
using screen::waitForAnyKey;

void showHelp() {
    if (helpContext >= kHelpContexts) return;
    const HelpPage& page = helpPages[helpContext];
    const auto n = static_cast<int16_t>(page.count);
    const auto w = static_cast<int16_t>(page.width);
    const int16_t fg = slotForeground(kSlotHelp);
    const int16_t bg = slotBackground(kSlotHelp);
    const auto top = static_cast<int16_t>(halfRows - n / 2 - 1);
    const auto bottom = static_cast<int16_t>(page.fitted ? top + n + 1 : halfRows + n / 2 + 1);
    SavedWindow window = openWindow(halfColumns - w / 2 - 3, top, halfColumns + w / 2 + 3, bottom,
                                    fg, bg, doubleFrame, 1);
    drawWindowTitle(window, " Help ", fg, bg);
    setTextAttribute(colourScheme[kSlotHelp]);
    // Column 2 of the interior, one line per row from the first.
    for (int16_t i = 0; i < n; ++i) putTextInWindow(1, i, page.lines[i]);

    // F1 closes the window like any other key instead of opening it again; F10 and
    // Alt-X go on working meanwhile.
    disableKeyBinding(keys::kCharExtended, keys::scanOf(keys::kF1));
    waitForAnyKey();
    // A click that closed the window must not reach the list below it as a click.
    if (mouseButtonDown()) flushInput();
    enableKeyBinding(keys::kCharExtended, keys::scanOf(keys::kF1));
    closeWindow(window);
}

}  // namespace widgets
