/*
 * Shows every attribute as a row of stars in that attribute's own colour. drawItem sets the text
 * attribute to the row's index before the base list draws the one shared star string. paintRow,
 * called for the bar, writes characters straight into the screen cells instead of changing
 * colours.
 */
#include "app/colour_sample_list.h"

namespace app {

using screen::Attribute;
using screen::cellAt;
using screen::getTextInfo;
using screen::onScreen;
using screen::screenRows;
using screen::setTextAttribute;
using screen::TextInfo;

namespace {
const char kStars[] = "**************************";  // 26, the list's width
}

// Columns 40 to 65 are the 26 cells that kStars fills.
ColourSampleList::ColourSampleList() : MenuList(40, 1, 65, 18) {
    setCount(128);
}

void ColourSampleList::drawItem(int16_t row, int32_t index) {
    setTextAttribute(static_cast<Attribute>(index));
    MenuList::drawItem(row, index);
}

const void* ColourSampleList::itemAt(int32_t) {
    return kStars;
}

void ColourSampleList::paintRow(int16_t row, Attribute attr) {
    const bool bar = attr != normalAttr();
    const TextInfo info = getTextInfo();
    const int screenRow = info.windowTop + y1() + row - 3;
    const int first = info.windowLeft + x1() - 2;
    const int last = info.windowLeft + x2() - 2;
    // A row off the screen is left alone, and each cell is checked as well, so a list near the
    // edge writes only what fits.
    if (screenRow < 0 || screenRow >= screenRows) return;
    auto put = [&](int column, char ch) {
        if (onScreen(screenRow, column))
            cellAt(screenRow, column).character = static_cast<uint8_t>(ch);
    };
    put(first - 2, bar ? '-' : ' ');
    put(first - 1, bar ? '>' : ' ');
    for (int column = first; column <= last; ++column) put(column, bar ? '+' : '*');
    put(last + 1, bar ? '<' : ' ');
    put(last + 2, bar ? '-' : ' ');
}

}  // namespace app
