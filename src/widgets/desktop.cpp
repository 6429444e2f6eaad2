#include "widgets/desktop.h"

#include <cstdint>
#include <string>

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
const char kTitle[] = " MORVANTE Version 2.0";
// The bar that parts the title from the status text, and the blank after it.
const char kStatusBar[] = "\xB3 ";
constexpr int kStatusWidth = 35;  // the status text to the right of the bar
}  // namespace

void fillDesktop() {
    const uint8_t attribute = colourScheme[kSlotDesktop];
    for (int cell = 0; cell < screenRows * screenColumns; ++cell)
        screenCells()[cell] = ScreenCell{kLightShade, attribute};
}

// The title, blanks up to the bar, the bar: columns 0-44 on the 80-column screen,
// whose last 35 columns are the status text's.
void drawTitleLine() {
    const auto barColumn = static_cast<size_t>(screenColumns - kStatusWidth - 2);
    std::string line = kTitle;
    line.resize(barColumn, ' ');
    line += kStatusBar;
    putText(0, 0, line.c_str(), slotForeground(kSlotBottomString),
            slotBackground(kSlotBottomString));
}

}  // namespace widgets
