/*
 * Checks the screen model against a headless backend: geometry read from the platform, text-window
 * and cursor rules, how colour setters pack attribute bits, saving rectangles of cells, writing
 * inside a window and addressing the video buffer by cell. Window coordinates are 1-based and
 * inclusive, and cursor positions are relative to the current window, so each test sets its window
 * before moving the cursor. Buffer cells are two bytes, character then attribute, stored
 * row-major.
 */
#include "screen/screen_model.h"

#include <gtest/gtest.h>

#include <array>

#include "headless_fixture.h"
#include "test_case.h"
#include "test_support.h"

namespace screen {

class ScreenModelTest : public HeadlessTest {};

TEST_F(ScreenModelTest, GeometryComesFromThePlatform) {
    // The fixture's backend is 80 by 25; the halves are rounded down, so 25 rows give 12.
    EXPECT_EQ(screenRows, 25);
    EXPECT_EQ(screenColumns, 80);
    EXPECT_EQ(halfRows, 12);
    EXPECT_EQ(halfColumns, 40);
}

TEST(ScreenGeometry, TallTerminalHalvesRows) {
    // 43 rows give a half of 21. The backend is set back to null at the end so later tests do not
    // see this one.
    platform::HeadlessBackend tall(43);
    platform::setBackend(&tall);
    initScreen();
    EXPECT_EQ(screenRows, 43);
    EXPECT_EQ(halfRows, 21);
    platform::setBackend(nullptr);
}

TEST_F(ScreenModelTest, WholeScreenWindowPutsCursorTopLeft) {
    // A smaller window comes first so the whole-screen window has to replace it.
    setWindow(10, 5, 20, 8);
    setWindow(1, 1, screenColumns, screenRows);
    gotoXY(1, 1);
    const TextInfo info = getTextInfo();
    EXPECT_EQ(info.cursorX, 1);
    EXPECT_EQ(info.cursorY, 1);
    int column, row;
    cursorCell(column, row);
    EXPECT_EQ(column, 0);
    EXPECT_EQ(row, 0);
}

TEST_F(ScreenModelTest, InvalidWindowsChangeNothing) {
    // Each case breaks exactly one bound. The window and cursor set just before it must survive
    // unchanged.
    const TestCase<std::array<int16_t, 4>, const char*> cases[] = {
        {{20, 5, 19, 8}, "right < left"},
        {{10, 8, 20, 7}, "bottom < top"},
        {{10, 5, 20, 26}, "bottom beyond the screen"},
        {{0, 5, 20, 8}, "left 0"},
        {{10, 5, 81, 8}, "right beyond the screen"},
    };
    for (const auto& c : cases) {
        setWindow(10, 5, 30, 9);
        gotoXY(3, 2);
        setWindow(c.in[0], c.in[1], c.in[2], c.in[3]);
        const TextInfo info = getTextInfo();
        EXPECT_EQ(info.windowLeft, 10) << c.out;
        EXPECT_EQ(info.windowBottom, 9) << c.out;
        EXPECT_EQ(info.cursorX, 3) << c.out;
        EXPECT_EQ(info.cursorY, 2) << c.out;
    }
}

TEST_F(ScreenModelTest, GotoOutsideTheWindowChangesNothing) {
    setWindow(10, 5, 30, 9);
    // The window is 21 columns by 5 rows, so x 22 and y 6 lie just outside it. The cursor stays at
    // 1,1, where setting the window put it.
    for (auto [x, y] : {std::pair{0, 1}, {1, 0}, {22, 1}, {1, 6}, {-3, -3}}) {
        gotoXY(static_cast<int16_t>(x), static_cast<int16_t>(y));
        EXPECT_EQ(getTextInfo().cursorX, 1);
        EXPECT_EQ(getTextInfo().cursorY, 1);
    }
    gotoXY(21, 5);
    EXPECT_EQ(getTextInfo().cursorX, 21);
    EXPECT_EQ(getTextInfo().cursorY, 5);
}

TEST_F(ScreenModelTest, ColourSettersKeepTheirBits) {
    // Traced: background 12 keeps only its low three bits (4, giving 0x40) and leaves blink off,
    // so 0x1E becomes 0x4E.
    setTextAttribute(0x1E);
    setTextBackground(12);
    EXPECT_EQ(getTextInfo().attribute, 0x4E);
    setTextColour(12);
    EXPECT_EQ(getTextInfo().attribute, 0x4C);
    setTextColour(0x8F);  // blink comes from bit 7 of the colour
    EXPECT_EQ(getTextInfo().attribute, 0xCF);
    setTextBackground(7);
    EXPECT_EQ(getTextInfo().attribute, 0xFF);
}

TEST_F(ScreenModelTest, SaveRectLayoutAndRefusals) {
    fillPattern();
    uint8_t one[4] = {0xAA, 0xAA, 0xAA, 0xAA};
    // The 1-based cell 3,2 is the 0-based cell 2,1; only its character and attribute bytes may
    // change.
    ASSERT_EQ(saveRect(3, 2, 3, 2, one), 1);
    EXPECT_EQ(one[0], charAt(2, 1));
    EXPECT_EQ(one[1], attrAt(2, 1));
    EXPECT_EQ(one[2], 0xAA) << "a 1 x 1 rectangle stores exactly 2 bytes";

    std::vector<uint8_t> block(3 * 2 * 2);
    ASSERT_EQ(saveRect(79, 24, 80, 25, block.data()), 1);
    EXPECT_EQ(block[0], charAt(78, 23));
    // Byte 6 is the second row's second cell: (1 * 2 + 1) * 2.
    EXPECT_EQ(block[6], charAt(79, 24));

    uint8_t untouched[2] = {1, 2};
    EXPECT_EQ(saveRect(5, 5, 4, 5, untouched), 0);
    EXPECT_EQ(saveRect(5, 5, 5, 26, untouched), 0);
    EXPECT_EQ(restoreRect(0, 5, 5, 5, untouched), 0);
    EXPECT_EQ(untouched[0], 1);
}

TEST_F(ScreenModelTest, WriteFormattedDoesNotWrapOrScroll) {
    setWindow(11, 3, 15, 4);  // five columns
    setTextAttribute(0x1F);
    gotoXY(4, 1);
    writeFormatted("%s", "abcd");
    // The cursor starts at screen column 13. "ab" fills columns 13 and 14, then "cd" wraps to
    // column 10 of the same row.
    EXPECT_EQ(row(2, 10, 5), "cd ab");
    EXPECT_EQ(attrAt(13, 2), 0x1F);
    EXPECT_EQ(row(3, 10, 5), "     ") << "nothing reaches the next row";
}

namespace {
struct ColourPair {
    int foreground, background;
};
// PrintToString in expectTable uses this to show an input as "14 on 1".
std::ostream& operator<<(std::ostream& os, const ColourPair& p) {
    return os << p.foreground << " on " << p.background;
}
}  // namespace

TEST(Attributes, MakeAndSplit) {
    using Pair = ColourPair;
    const TestCase<Pair, Attribute> table[] = {
        {{14, 1}, 0x1E},  // yellow on blue
        {{7, 0}, 0x07},
        {{15, 15}, 0xFF},  // a background of 8 or more sets blink
        {{8, 0}, 0x08},    // the shadow
    };
    expectTable(table, [](Pair p) { return makeAttribute(p.foreground, p.background); });
    for (const auto& row : table) {
        // backgroundOf(0xFF) must give 15, so the blink bit comes back as bit 3 of the background.
        EXPECT_EQ(foregroundOf(row.out), row.in.foreground) << attributeName(row.out);
        EXPECT_EQ(backgroundOf(row.out), row.in.background) << attributeName(row.out);
    }
}

// cellAt names the same bytes saveRect, the display and the tests see.
TEST_F(ScreenModelTest, CellAtIsTheVideoBufferByCell) {
    // cellAt takes row then column, while charAt and attrAt take column then row.
    cellAt(3, 5) = ScreenCell{'x', 0x1E};
    EXPECT_EQ(charAt(5, 3), 'x');
    EXPECT_EQ(attrAt(5, 3), 0x1E);
    EXPECT_EQ(cellAt(3, 5), (ScreenCell{'x', 0x1E}));
    EXPECT_EQ(&cellAt(1, 0), &cellAt(0, 0) + screenColumns) << "row-major";
    EXPECT_TRUE(onScreen(24, 79));
    EXPECT_FALSE(onScreen(25, 0));
    EXPECT_FALSE(onScreen(0, -1));
}

}  // namespace screen
