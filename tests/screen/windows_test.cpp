#include "screen/windows.h"

#include <gtest/gtest.h>

#include "headless_fixture.h"
#include "platform/key_words.h"
#include "screen/text_writers.h"
#include "test_support.h"

namespace screen {

class WindowsTest : public HeadlessTest {};

TEST_F(WindowsTest, OpenDrawsShadowFrameAndSelectsInterior) {
    fillPattern();
    const std::string before = snapshot();
    SavedWindow w = openWindow(15, 4, 34, 18, 0, 7, doubleFrame, 1);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->savedRight, 36);
    EXPECT_EQ(w->savedBottom, 19);
    EXPECT_EQ(w->cells.size(), 22u * 16u * 2u);
    // Frame on columns 15-34, rows 4-18 (1-based), black on light grey.
    EXPECT_EQ(screenText(14, 3, 33, 17),
              "╔══════════════════╗\n"
              "║                  ║\n"
              "║                  ║\n"
              "║                  ║\n"
              "║                  ║\n"
              "║                  ║\n"
              "║                  ║\n"
              "║                  ║\n"
              "║                  ║\n"
              "║                  ║\n"
              "║                  ║\n"
              "║                  ║\n"
              "║                  ║\n"
              "║                  ║\n"
              "╚══════════════════╝\n");
    // The shadow (s): columns 35-36 from row 5 on and columns 17-34 of row 19, over
    // the cells that were there (?), whose characters stay.
    EXPECT_EQ(attributeMap(14, 3, 35, 18, {{0x70, 'w'}, {0x08, 's'}}),
              "wwwwwwwwwwwwwwwwwwww??\n"
              "wwwwwwwwwwwwwwwwwwwwss\n"
              "wwwwwwwwwwwwwwwwwwwwss\n"
              "wwwwwwwwwwwwwwwwwwwwss\n"
              "wwwwwwwwwwwwwwwwwwwwss\n"
              "wwwwwwwwwwwwwwwwwwwwss\n"
              "wwwwwwwwwwwwwwwwwwwwss\n"
              "wwwwwwwwwwwwwwwwwwwwss\n"
              "wwwwwwwwwwwwwwwwwwwwss\n"
              "wwwwwwwwwwwwwwwwwwwwss\n"
              "wwwwwwwwwwwwwwwwwwwwss\n"
              "wwwwwwwwwwwwwwwwwwwwss\n"
              "wwwwwwwwwwwwwwwwwwwwss\n"
              "wwwwwwwwwwwwwwwwwwwwss\n"
              "wwwwwwwwwwwwwwwwwwwwss\n"
              "??ssssssssssssssssssss\n");
    EXPECT_EQ(screenText(34, 4, 35, 18),
              cellsText(reinterpret_cast<const uint8_t*>(before.data()), 80, 34, 4, 35, 18))
        << "the shadow keeps the characters";
    const TextInfo info = getTextInfo();
    EXPECT_EQ(info.windowLeft, 16);
    EXPECT_EQ(info.windowTop, 5);
    EXPECT_EQ(info.windowRight, 33);
    EXPECT_EQ(info.windowBottom, 17);
    EXPECT_EQ(info.cursorX, 1);
    EXPECT_EQ(info.attribute, 0x70);
    closeWindow(w);
    EXPECT_EQ(snapshot(), before);
}

TEST_F(WindowsTest, ShadowRulesAtTheEdges) {
    struct Case {
        int16_t right, bottom;
        int savedRight, savedBottom;
    } cases[] = {
        {78, 20, 80, 21},  // room for both shadows
        {79, 20, 79, 21},  // column 79: no right shadow
        {80, 20, 80, 21},  // column 80: no right shadow
        {60, 25, 62, 25},  // last row: no bottom shadow
        {85, 30, 80, 25},  // clipped to the screen first
    };
    for (const auto& c : cases) {
        SavedWindow w = openWindow(50, 5, c.right, c.bottom, 0, 7, doubleFrame, 1);
        EXPECT_EQ(w->savedRight, c.savedRight) << c.right << "," << c.bottom;
        EXPECT_EQ(w->savedBottom, c.savedBottom) << c.right << "," << c.bottom;
        closeWindow(w);
    }
}

// A frame asked for beyond an edge of the screen stands on that edge: drawn whole,
// its interior selected, and closing it puts back every cell it covered.
TEST_F(WindowsTest, AWindowAskedBeyondTheScreenStandsOnItsEdges) {
    struct Case {
        int16_t left, top, right, bottom;
        int frameLeft, frameTop, frameRight, frameBottom;  // 1-based, as drawn
    } cases[] = {
        {-1, 9, 81, 15, 1, 9, 80, 15},  // a pick list wider than the screen
        {0, 0, 80, 25, 1, 1, 80, 25},
        {-30, -4, 20, 5, 1, 1, 20, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << c.left << "," << c.top << "," << c.right << "," << c.bottom);
        fillPattern();
        const std::string before = snapshot();
        SavedWindow w = openWindow(c.left, c.top, c.right, c.bottom, 0, 7, doubleFrame, 1);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->left, c.frameLeft);
        EXPECT_EQ(w->top, c.frameTop);
        EXPECT_EQ(charAt(c.frameLeft - 1, c.frameTop - 1), 0xC9);
        EXPECT_EQ(charAt(c.frameRight - 1, c.frameTop - 1), 0xBB);
        EXPECT_EQ(charAt(c.frameLeft - 1, c.frameBottom - 1), 0xC8);
        EXPECT_EQ(charAt(c.frameRight - 1, c.frameBottom - 1), 0xBC);
        const TextInfo info = getTextInfo();
        EXPECT_EQ(info.windowLeft, c.frameLeft + 1);
        EXPECT_EQ(info.windowTop, c.frameTop + 1);
        EXPECT_EQ(info.windowRight, c.frameRight - 1);
        closeWindow(w);
        EXPECT_EQ(snapshot(), before);
    }
}

TEST_F(WindowsTest, NestedWindowsRestoreByteForByte) {
    fillPattern();
    const std::string before = snapshot();
    SavedWindow a = openWindow(10, 3, 50, 15, 14, 1, doubleFrame, 1);
    const std::string withA = snapshot();
    SavedWindow b = openWindow(30, 10, 79, 25, 15, 4, doubleFrame, 1);
    closeWindow(b);
    EXPECT_EQ(snapshot(), withA);
    const TextInfo info = getTextInfo();
    EXPECT_EQ(info.windowLeft, 11);
    EXPECT_EQ(info.windowTop, 4);
    EXPECT_EQ(info.windowRight, 49);
    EXPECT_EQ(info.windowBottom, 14);
    EXPECT_EQ(info.cursorX, 1);
    EXPECT_EQ(info.cursorY, 1);
    closeWindow(a);
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(getTextInfo().windowRight, 80);
}

TEST_F(WindowsTest, SingleRowWindowIsABottomEdge) {
    SavedWindow w = openWindow(10, 5, 15, 5, 0, 7, doubleFrame, 0);
    EXPECT_EQ(row(4, 9, 6), "╚════╝");
    const TextInfo info = getTextInfo();
    EXPECT_EQ(info.windowLeft, 11);
    EXPECT_EQ(info.windowRight, 14);
    EXPECT_EQ(info.windowTop, 5);
    EXPECT_EQ(info.windowBottom, 5);
    closeWindow(w);
}

TEST_F(WindowsTest, TwoRowWindowKeepsThePreviousTextWindow) {
    setWindow(3, 3, 9, 9);
    SavedWindow w = openWindow(10, 5, 20, 6, 0, 7, doubleFrame, 0);
    EXPECT_EQ(getTextInfo().windowLeft, 3);
    selectWindowInterior(w);
    EXPECT_EQ(getTextInfo().windowLeft, 3);
    closeWindow(w);
}

TEST_F(WindowsTest, SelectInteriorUsesTheSavedRectangle) {
    SavedWindow plain = openWindow(1, 2, 80, 12, 14, 1, doubleFrame, 0);
    setWindow(1, 1, 80, 25);
    selectWindowInterior(plain);
    EXPECT_EQ(getTextInfo().windowLeft, 2);
    EXPECT_EQ(getTextInfo().windowTop, 3);
    EXPECT_EQ(getTextInfo().windowRight, 79);
    EXPECT_EQ(getTextInfo().windowBottom, 11);
    SavedWindow shadowed = openWindow(15, 4, 34, 18, 0, 7, doubleFrame, 1);
    selectWindowInterior(shadowed);
    EXPECT_EQ(getTextInfo().windowRight, 35) << "one column beyond the frame";
    EXPECT_EQ(getTextInfo().windowBottom, 18) << "the bottom frame row included";
    closeWindow(shadowed);
    closeWindow(plain);
}

TEST_F(WindowsTest, TitlePositions) {
    struct Case {
        int16_t shadow;
        const char* title;
        int startColumn;  // 1-based
        const char* shown;
    } cases[] = {
        {1, " Help ", 38, " Help "},
        {0, " Help ", 37, " Help "},
        // room 38 on the shadowed window: 39 characters are cut to 38 and start at position 2.
        {1, "123456789012345678901234567890123456789", 22,
         "12345678901234567890123456789012345678"},
        // longer still: position below 1, the text starts at the first column.
        {1, "1234567890123456789012345678901234567890123", 21,
         "12345678901234567890123456789012345678"},
    };
    for (const auto& c : cases) {
        SavedWindow w = openWindow(20, 5, 60, 15, 0, 7, doubleFrame, c.shadow);
        setTextAttribute(0x11);
        drawWindowTitle(w, c.title, 15, 2);
        const int len = static_cast<int>(std::string(c.shown).size());
        EXPECT_EQ(row(4, c.startColumn - 1, len), c.shown) << c.title;
        EXPECT_EQ(attrAt(c.startColumn - 1, 4), 0x2F) << c.title;
        EXPECT_EQ(charAt(c.startColumn - 2, 4), c.startColumn - 1 == 20 ? 0xC9 : 0xCD) << c.title;
        EXPECT_EQ(getTextInfo().windowLeft, 21) << "the text window is put back";
        EXPECT_EQ(getTextInfo().attribute, 0x2F) << "the attribute stays at the title's colours";
        closeWindow(w);
    }
}

// A window that could not be opened is a null handle: whatever is done with it
// leaves the screen, the text window and its colours as they were.
TEST_F(WindowsTest, NullHandleChangesNothing) {
    fillPattern();
    setWindow(3, 4, 40, 12);
    setTextAttribute(0x1E);
    gotoXY(5, 2);
    const std::string before = snapshot();
    const TextInfo was = getTextInfo();
    closeWindow(nullptr);
    selectWindowInterior(nullptr);
    drawWindowTitle(nullptr, "x", 1, 1);
    EXPECT_EQ(snapshot(), before);
    const TextInfo now = getTextInfo();
    EXPECT_EQ(now.windowLeft, was.windowLeft);
    EXPECT_EQ(now.windowTop, was.windowTop);
    EXPECT_EQ(now.windowRight, was.windowRight);
    EXPECT_EQ(now.windowBottom, was.windowBottom);
    EXPECT_EQ(now.attribute, was.attribute);
    EXPECT_EQ(now.cursorX, was.cursorX);
    EXPECT_EQ(now.cursorY, was.cursorY);
}

TEST_F(WindowsTest, WriterPositions) {
    putText(0, 0, "abc", 0, 7);
    EXPECT_EQ(row(0, 0, 3), "abc");
    EXPECT_EQ(attrAt(0, 0), 0x70);

    SavedWindow w = openWindow(15, 4, 34, 18, 0, 7, doubleFrame, 1);
    putTextInWindow(0, 0, "X");
    EXPECT_EQ(charAt(15, 4), 'X');

    const std::string before = snapshot();
    putText(5, 5, "", 1, 1);
    EXPECT_EQ(snapshot(), before) << "an empty string writes nothing";
    closeWindow(w);

    SavedWindow wide = openWindow(15, 4, 65, 18, 0, 7, doubleFrame, 0);  // interior of 49 columns
    putTextInWindow(3, 2, std::string(41, '#').c_str());
    EXPECT_EQ(row(6, 15, 49), "   " + std::string(41, '#') + "     ");
    closeWindow(wide);
}

// Texts of every length up to a few times the cells written at once, bytes of the
// high half among them, wherever they start: each character in its cell in the
// attribute, the cells around untouched, a text that runs off either end of the
// buffer cut there.
TEST_F(WindowsTest, TextGoesIntoItsCellsWhateverItsLengthAndPlace) {
    const int cells = screenRows * screenColumns;
    struct Place {
        int16_t column, row;
    };
    const Place places[] = {
        {0, 0},
        {3, 2},
        {77, 4},
        {-6, 0},
        {static_cast<int16_t>(screenColumns - 5), static_cast<int16_t>(screenRows - 1)}};
    for (int length = 0; length <= 13; ++length) {
        std::string text;
        for (int i = 0; i < length; ++i) text += static_cast<char>(i % 3 == 1 ? 0xB0 + i : 'A' + i);
        for (const Place place : places) {
            fillPattern();
            const std::string before = snapshot();
            putText(place.column, place.row, text.c_str(), 14, 1);
            const std::string after = snapshot();
            const int start = place.row * screenColumns + place.column;
            for (int k = 0; k < cells; ++k) {
                const bool written = k >= start && k < start + length;
                const char want = written ? text[k - start] : before[2 * k];
                const char wantAttribute = written ? '\x1E' : before[2 * k + 1];
                ASSERT_EQ(after[2 * k], want) << "length " << length << " at " << place.column
                                              << "," << place.row << ": cell " << k;
                ASSERT_EQ(after[2 * k + 1], wantAttribute)
                    << "length " << length << " at " << place.column << "," << place.row
                    << ": cell " << k;
            }
        }
    }
}

TEST_F(WindowsTest, BiosWriterWrapsAtTheScreenEdgeAndMovesTheCursor) {
    setTextAttribute(0x4F);
    setCursorCell(78, 3);
    writeAtCursorBios("abcd");
    EXPECT_EQ(row(3, 78, 2), "ab");
    EXPECT_EQ(row(4, 0, 2), "cd");
    EXPECT_EQ(attrAt(1, 4), 0x4F);
    int column, r;
    cursorCell(column, r);
    EXPECT_EQ(column, 2);
    EXPECT_EQ(r, 4);
}

TEST_F(WindowsTest, MessageBoxLayoutAndWait) {
    fillPattern();
    const std::string before = snapshot();
    m().step([&] {
        // While it waits: frame in slot 14, message one cell right of the frame in slot 15.
        EXPECT_EQ(charAt(24, 9), 0xC9);
        EXPECT_EQ(attrAt(24, 9), 0x70);
        EXPECT_EQ(row(10, 25, 17), " Error Open File ");
        EXPECT_EQ(attrAt(25, 10), 0x71);
        EXPECT_EQ(charAt(42, 10), ' ') << "17 of the 29 interior cells";
        EXPECT_EQ(attrAt(42, 10), 0x70);
        EXPECT_EQ(charAt(54, 10), 0xBA);
    });
    m().key(keys::kDown);  // consumed whole
    showErrorBox(" Error Open File ");
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(inputState().pending, 0) << "no scan code is left for the next reader";
}

}  // namespace screen

namespace screen {

// ---- placement, the guard and a change of the screen's size ------------------------

class RelayoutTest : public HeadlessTest {
  protected:
    ~RelayoutTest() override { resetWindows(); }
    // The window's size changes and the program looks, as the key reader does.
    void resizeTo(int columns, int rows) {
        m().resizeWindow(columns, rows);
        relayoutScreen();
    }
};

TEST_F(RelayoutTest, AWindowCentredOnTheHalvesIsPlacedAndDrawnAgain) {
    int painted = 0;
    setBackdropPainter([] {
        for (int r = 0; r < screenRows; ++r)
            for (int c = 0; c < screenColumns; ++c) cellAt(r, c) = {'.', 0x07};
    });
    relayoutScreen();
    SavedWindow w = openWindow(aroundHalves(-5, -1, 5, 1), {.foreground = 15, .background = 1},
                               [&painted](SavedWindow) {
                                   ++painted;
                                   putTextAtCursor("inside");
                               });
    EXPECT_EQ(painted, 1);
    // Columns 35-45, rows 11-13 (1-based): the interior row is row 11 from 0.
    const std::string row80 = row(11, 34, 11);
    EXPECT_EQ(row80, "║inside   ║");
    resizeTo(200, 60);
    EXPECT_EQ(painted, 2);
    ASSERT_EQ(screenColumns, 200);
    EXPECT_EQ(w->left, 95);
    EXPECT_EQ(w->top, 29);
    EXPECT_EQ(row(29, 94, 11), row80) << "the same window, centred on the new halves";
    // The interior is the text window again, at its new place.
    EXPECT_EQ(textWindow(), (Rect{96, 30, 104, 30}));
    // Closing it puts back what lies under it at the new size.
    closeWindow(w);
    EXPECT_EQ(row(29, 90, 20), std::string(20, '.'));
    EXPECT_TRUE(openWindows().empty());
}

// Left in order, the guards close their windows; left by an ending (an exception),
// they only take them off the stack, and the screen stays as the ending found it.
TEST_F(RelayoutTest, TheGuardClosesItsWindowOrLeavesItToAnEnding) {
    fillPattern();
    const std::string before = snapshot();
    std::string covered;
    for (const bool ending : {false, true}) {
        try {
            const WindowGuard outer(placedAt({10, 5, 40, 15}), {});
            const WindowGuard inner(aroundHalves(-3, -3, 3, 3), {});
            EXPECT_EQ(openWindows().size(), 2u);
            covered = snapshot();
            if (ending) throw std::runtime_error("the program ends");
        } catch (const std::runtime_error&) {
        }
        EXPECT_TRUE(openWindows().empty());
        EXPECT_EQ(snapshot(), ending ? covered : before);
        if (!ending) EXPECT_EQ(textWindow(), (Rect{1, 1, 80, 25}));
    }
}

TEST_F(RelayoutTest, SizesBeyondTheBoundsAreClampedAndTheCursorStaysInItsWindow) {
    struct Case {
        int columns, rows, expectColumns, expectRows;
    };
    const Case cases[] = {{60, 20, 80, 24}, {300, 150, 250, 100}, {132, 43, 132, 43}};
    const WindowGuard window(aroundHalves(-10, -2, 10, 2), {});
    gotoXY(4, 2);
    for (const Case& c : cases) {
        resizeTo(c.columns, c.rows);
        EXPECT_EQ(screenColumns, c.expectColumns);
        EXPECT_EQ(screenRows, c.expectRows);
        int column = 0, row = 0;
        cursorCell(column, row);
        // Column 4, row 2 of the interior, wherever the window now stands.
        EXPECT_EQ(column, window.get()->left + 3);
        EXPECT_EQ(row, window.get()->top + 1);
    }
}

TEST_F(RelayoutTest, ALayerFollowsTheWindowItBelongsToAndIsDrawnOnlyAfterAResize) {
    const WindowGuard window(aroundHalves(-10, -2, 10, 2), {});
    int painted = 0;
    const WindowGuard layer(openLayer(followTextWindow(), [&painted](SavedWindow) {
        ++painted;
        putTextAtCursor("typed");
    }));
    EXPECT_EQ(painted, 0);
    resizeTo(120, 40);
    EXPECT_EQ(painted, 1);
    EXPECT_EQ(layer.get()->left, window.get()->left + 1);
    EXPECT_EQ(row(window.get()->top, window.get()->left, 5), "typed");
}

}  // namespace screen
