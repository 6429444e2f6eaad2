#include "widgets/about_box.h"

#include "screen/colour_scheme.h"
#include "screen/key_reader.h"
#include "screen/screen_model.h"
#include "screen/text_writers.h"
#include "screen/windows.h"
#include "widgets/help_context.h"

namespace widgets {

using screen::colourScheme;
using screen::flushInput;
using screen::kSlotToolsBorder;
using screen::kSlotToolsText;
using screen::mouseButtonDown;
using screen::putTextInWindow;
using screen::SavedWindow;
using screen::setTextAttribute;
using screen::slotBackground;
using screen::slotForeground;
using screen::waitForAnyKey;

namespace {

// Four lines of 41 characters, centred with the odd blank on the right.
const char kNameLine[] = "                MORVANTE                 ";
const char kVersionLine[] = "               Version 2.0               ";
const char kCreditsLine[] = "      Written by the MORVANTE team       ";
const char kContactLine[] = " Contact: MORVANTE project issue tracker ";

}  // namespace

void showAbout() {
    // The About box takes its colours the other way round from the tool windows:
    // frame in the Tools Text slot, text in Tools Border.
    const screen::WindowGuard window(screen::aroundHalves(-25, -6, 25, 6),
                                     {.foreground = slotForeground(kSlotToolsText),
                                      .background = slotBackground(kSlotToolsText)},
                                     [](SavedWindow) {
                                         setTextAttribute(colourScheme[kSlotToolsBorder]);
                                         putTextInWindow(3, 2, kNameLine);
                                         putTextInWindow(3, 4, kVersionLine);
                                         putTextInWindow(3, 7, kCreditsLine);
                                         putTextInWindow(3, 9, kContactLine);
                                     });
    helpContext = kHelpAbout;
    waitForAnyKey();
    if (mouseButtonDown()) flushInput();
}

}  // namespace widgets
