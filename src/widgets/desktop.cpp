#include "widgets/desktop.h"

#include <cstdint>

#include "screen/colour_scheme.h"
#include "screen/screen_model.h"
#include "screen/text_writers.h"

namespace widgets {

using screen::colourScheme;
using screen::kSlotBottomString;
using screen::kSlotDesktop;
using screen::putText;
using screen::ScreenCell;
using screen::screenCells;
using screen::screenColumns;
using screen::screenRows;
using screen::slotBackground;
using screen::slotForeground;

namespace {
constexpr uint8_t kLightShade = 0xB0;  // the desktop's pattern
const char kTitleLine[] = " MORVANTE Version 2.0                      \xB3 ";
static_assert(sizeof kTitleLine - 1 == 45, "the title fills columns 0-44");
}  // namespace

void fillDesktop() {
    const uint8_t attribute = colourScheme[kSlotDesktop];
    for (int cell = 0; cell < screenRows * screenColumns; ++cell)
        screenCells()[cell] = ScreenCell{kLightShade, attribute};
}

void drawTitleLine() {
    putText(0, 0, kTitleLine, slotForeground(kSlotBottomString), slotBackground(kSlotBottomString));
}

}  // namespace widgets
