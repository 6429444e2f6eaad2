/*
 * Tests MenuList and RecordList, a scrolling list with a bar inside the current text window,
 * driven by keys and clicks scripted on the headless model m(). run(start) reads keys until Enter
 * or a click on an item returns that item's index plus one, or Esc returns 0, and the position is
 * kept between runs. Most tests use the fixture's window and a list of 20 items on ten rows:
 * afterKeys places the list, queues keys and a step that captures top item, current item and bar
 * row at the next wait, and checks every row's text and attribute. Other tests cover key hooks,
 * fitToRows, short lists, paintRow, a framed window and positions past 16 bits.
 */
#include "widgets/menu_list.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include "headless_fixture.h"
#include "screen/screen_model.h"
#include "screen/windows.h"
#include "test_case.h"
#include "widget_test_support.h"

namespace widgets {

using screen::closeWindow;
using screen::doubleFrame;
using screen::openWindow;
using screen::SavedWindow;
using screen::setWindow;

namespace {

// Where the bar stands: the item on the first row, the current item, the bar's row.
struct Pos {
    // top and current are 0-based item indexes; bar is the 1-based row, so {0, 0, 1} is the first
    // item on the first row.
    int32_t top, current, bar;
    // The defaulted comparison lets EXPECT_EQ compare positions field by field.
    bool operator==(const Pos&) const = default;
};
// Printed by gtest when an expectation on a Pos fails.
std::ostream& operator<<(std::ostream& os, const Pos& p) {
    return os << "{top " << p.top << ", current " << p.current << ", bar row " << p.bar << "}";
}

struct Move {
    const char* name;
    Pos from;
    std::vector<uint16_t> keys;
    Pos to;
};

constexpr int kItems = 40;
// Six-character names such as "item07" plus the terminator fit in nine bytes; the same size is
// handed to RecordList as its record size.
constexpr int kItemSize = 9;

// A MenuList over an array of strings: rows without an item keep what the screen had.
class TextList : public MenuList {
  public:
    TextList(int16_t x1, int16_t y1, int16_t x2, int16_t y2, const char (*texts)[kItemSize],
             int32_t n)
        : MenuList(x1, y1, x2, y2), texts_(texts) {
        setCount(n);
    }
    // Hands the list a pointer to the string at index.
    const void* itemAt(int32_t index) override { return texts_[index]; }

  private:
    // Points at rows of kItemSize characters the list does not own.
    const char (*texts_)[kItemSize];
};

}  // namespace

// The list lives in a text window of 20 columns and 10 rows: screen cells 10-29 x 5-14.
class MenuListTest : public HeadlessTest {
  protected:
    static constexpr int kLeft = 10, kTop = 5, kWidth = 20;

    MenuListTest() {
        // 1-based window corners, screen cells 10-29 by 5-14 0-based, as kLeft and kTop give.
        setWindow(11, 6, 30, 15);
        // Names "item00" to "item39"; most lists use only the first 20.
        for (int i = 0; i < kItems; ++i) std::snprintf(names[i], kItemSize, "item%02d", i);
    }

    static std::string listRow(int row) {
        // row is 1-based within the list.
        return screenText(kLeft, kTop + row - 1, kLeft + kWidth - 1, kTop + row - 1);
    }
    static std::string recordText(int item) {
        char line[32];
        // A blank row of kWidth spaces, or for an item its name right-aligned: 14 blanks, "item",
        // two digits, e.g. "item07" ending at column 19.
        std::snprintf(line, sizeof line, "%*s\n", kWidth, "");
        if (item >= 0) std::snprintf(line, sizeof line, "%*s%02d\n", kWidth - 2, "item", item);
        return line;
    }

    // The rows show the items from the top one and the bar is on its row only.
    void expectShown(const MenuList& list, const std::string& context) {
        // Over every row of the page: the text must be item topItem + r - 1, and every cell of the
        // bar row carries barAttr while each other row carries normalAttr.
        for (int r = 1; r <= list.pageRows(); ++r) {
            EXPECT_EQ(listRow(r), recordText(list.topItem() + r - 1)) << context << ", row " << r;
            const uint16_t want = r == list.barRow() ? list.barAttr() : list.normalAttr();
            for (int c = 0; c < kWidth; ++c)
                ASSERT_EQ(attrAt(kLeft + c, kTop + r - 1), want)
                    << context << ", row " << r << " column " << c;
        }
    }

    // Puts the list at `from`, runs it with `start` and the keys, and returns the
    // position it shows when it next waits; Esc then ends the run.
    Pos afterKeys(MenuList& list, Pos from, int16_t start, const std::vector<uint16_t>& keys,
                  const std::string& context) {
        list.showAtTop(from.top);
        list.setCurrent(from.current);
        // barRow follows from current and top as current - top + 1, e.g. 7 - 5 + 1 = 3 for {5, 7,
        // 3}.
        EXPECT_EQ(list.barRow(), from.bar) << context << ": the bar's row follows";
        // Keys are only queued here; run reads them.
        for (uint16_t k : keys) m().key(k);
        Pos seen{-1, -1, -1};
        // The step runs at the first wait after the keys, so it sees the position they left.
        m().step([&] {
            seen = {list.topItem(), list.current(), list.barRow()};
            expectShown(list, context);
        });
        // Esc ends the run, and run returns 0 for it whatever start was.
        m().key(keys::kEsc);
        EXPECT_EQ(list.run(start), 0) << context;
        return seen;
    }

    char names[kItems][kItemSize];
};

TEST_F(MenuListTest, MovesOfTheBar) {
    using namespace keys;
    // Typed P and H, not the arrow keys, move the bar down and up, as the cases below show.
    const uint16_t typedP = platform::keyWordForChar('P');
    const uint16_t typedH = platform::keyWordForChar('H');
    // 20 items on 10 rows put the last page at item 10. PgDn from {5, 7, 3} adds 10 to both, but a
    // top of 15 would leave the page half empty, so top stops at 10 and item 17 lands on row 8.
    const Move moves[] = {
        {"PgDn reaching the last page", {5, 7, 3}, {kPgDn}, {10, 17, 8}},
        {"PgDn inside the list", {0, 2, 3}, {kPgDn}, {10, 12, 3}},
        {"PgDn from the last page", {10, 12, 3}, {kPgDn}, {10, 19, 10}},
        {"PgUp with less than a page above", {3, 5, 3}, {kPgUp}, {0, 0, 1}},
        {"PgUp with a page above", {12, 14, 3}, {kPgUp}, {2, 4, 3}},
        {"Up on the first item", {0, 0, 1}, {kUp}, {0, 0, 1}},
        {"Down on the last item", {10, 19, 10}, {kDown}, {10, 19, 10}},
        {"Down on the last row scrolls", {0, 9, 10}, {kDown}, {1, 10, 10}},
        {"Up on the first row scrolls", {5, 5, 1}, {kUp}, {4, 4, 1}},
        {"Down inside the page", {0, 3, 4}, {kDown, kDown}, {0, 5, 6}},
        {"Home", {10, 15, 6}, {kHome}, {0, 0, 1}},
        {"End", {0, 0, 1}, {kEnd}, {10, 19, 10}},
        {"typed P moves down", {0, 0, 1}, {typedP}, {0, 1, 2}},
        {"typed H moves up", {0, 4, 5}, {typedH}, {0, 3, 4}},
        {"other keys leave the bar", {0, 4, 5}, {platform::keyWordForChar('x'), kLeft}, {0, 4, 5}},
    };
    for (const Move& c : moves) {
        RecordList list(1, 1, kWidth, 10, names, kItemSize, 20);
        EXPECT_EQ(afterKeys(list, c.from, 0, c.keys, c.name), c.to) << c.name;
    }
}

TEST_F(MenuListTest, RunStartsOnTheGivenItem) {
    // A nonzero start places the bar on that item, or on the last item when beyond: start 15 lies
    // on the last page, so top is 10 and the bar is on row 6.
    const TestCase<int16_t, Pos> starts[] = {
        {5, {5, 5, 1}},       // room below: the item on the first row
        {15, {10, 15, 6}},    // inside the last page: the last page, bar on the item
        {19, {10, 19, 10}},   // the last item
        {20, {10, 19, 10}},   // at count: the last item, on the last row
        {300, {10, 19, 10}},  // beyond
    };
    for (const auto& c : starts) {
        RecordList list(1, 1, kWidth, 10, names, kItemSize, 20);
        EXPECT_EQ(afterKeys(list, {0, 0, 1}, c.in, {}, "start " + std::to_string(c.in)), c.out)
            << "start " << c.in;
    }
}

TEST_F(MenuListTest, RunZeroResumesWhereTheLastRunEnded) {
    RecordList list(1, 1, kWidth, 10, names, kItemSize, 20);
    // End then Up leaves current on item 18; the next run(0) starts there, and Enter returns 18 +
    // 1.
    EXPECT_EQ(afterKeys(list, {0, 0, 1}, 0, {keys::kEnd, keys::kUp}, "first run"),
              (Pos{10, 18, 9}));
    m().key(keys::kEnter);
    EXPECT_EQ(list.run(0), 19);
}

namespace {
// A key hook as derived lists write them: 'j' jumps through jumpTarget, 'm' moves
// the position itself, 'c' shortens the list, 'k' does all the work itself.
class HookedList : public RecordList {
  public:
    using RecordList::RecordList;
    // Letters the hook does not know go back unchanged for the list's own handling.
    int16_t translateKey(int16_t key) override {
        switch (key) {
            case 'j':
                setJumpTarget(target);
                // kListJump: the list moves to the jump target and puts it right as it does a
                // start.
                return kListJump;
            case 'm':
                showAtTop(3);
                setCurrent(4);
                // kListMoved: the hook has changed the position itself; the list puts it right and
                // redraws.
                return kListMoved;
            case 'c':
                setCount(4);
                // With the count down to 4, current 15 is past the end and is put on the last
                // item.
                return kListMoved;
            case 'k':
                showAtTop(5);
                setCurrent(7);
                // kListHandled: the list takes the position as it is and draws nothing.
                return kListHandled;
            default:
                return key;
        }
    }
    int32_t target = 0;
};
}  // namespace

TEST_F(MenuListTest, KeyHookCommandsAreNormalisedAndRedrawn) {
    struct Hook {
        const char* name;
        char key;
        int32_t target;
        Pos to;
    } hooks[] = {
        {"jump with room below", 'j', 5, {5, 5, 1}},
        {"jump into the last page", 'j', 12, {10, 12, 3}},
        {"jump to the last item", 'j', 19, {10, 19, 10}},
        {"jump beyond the list", 'j', 300, {10, 19, 10}},
        {"hook moved the position", 'm', 0, {3, 4, 2}},
        {"hook shortened the list", 'c', 0, {0, 3, 4}},
    };
    for (const Hook& c : hooks) {
        HookedList list(1, 1, kWidth, 10, names, kItemSize, 20);
        list.target = c.target;
        // Every hook starts from {10, 15, 6}: 'm' gives top 3 and current 4, so bar row 4 - 3 + 1
        // = 2; 'c' leaves 4 items, so current becomes 3 on row 4 from top 0.
        EXPECT_EQ(afterKeys(list, {10, 15, 6}, 0, {platform::keyWordForChar(c.key)}, c.name), c.to)
            << c.name;
    }
}

TEST_F(MenuListTest, AHookThatDidEverythingGetsNoNormalisationOrRedraw) {
    HookedList list(1, 1, kWidth, 10, names, kItemSize, 20);
    m().key(platform::keyWordForChar('k'));
    Pos seen{};
    std::string firstRow;
    uint8_t newBarAttr = 0;
    m().step([&] {
        seen = {list.topItem(), list.current(), list.barRow()};
        firstRow = listRow(1);
        // Row 3 of the list, where the bar belongs for top 5 and current 7.
        newBarAttr = attrAt(kLeft, kTop + 2);
    });
    m().key(keys::kEsc);
    list.run(0);
    EXPECT_EQ(seen, (Pos{5, 7, 3}));
    EXPECT_EQ(firstRow, recordText(0)) << "the rows are not drawn again";
    EXPECT_EQ(newBarAttr, 0x4E) << "the next pass puts the bar on the hook's row";
}

// A list whose loop is not running (the other pane of a split screen) is put right
// as its loop would: the last page full, the bar on a row the rectangle has.
TEST_F(MenuListTest, FitToRowsOutsideTheLoop) {
    struct Fit {
        const char* name;
        int16_t bottom;  // the rectangle's last row; 20 items
        Pos from, to;
    };
    // With 20 items, top 17 on 10 rows would show only three, so top drops to 10 and item 17 lands
    // on row 8.
    const Fit fits[] = {
        {"a line in the middle stays on the first row", 10, {5, 5, 1}, {5, 5, 1}},
        {"a line near the end: the last page stays full", 10, {17, 17, 1}, {10, 17, 8}},
        {"the rectangle shrank under the bar: the bar on its last row", 4, {0, 8, 9}, {5, 8, 4}},
        {"a bar still inside the rectangle stays", 4, {0, 2, 3}, {0, 2, 3}},
        {"more rows than items: shown from the first", 30, {5, 7, 3}, {0, 7, 8}},
    };
    for (const Fit& c : fits) {
        RecordList list(1, 1, kWidth, c.bottom, names, kItemSize, 20);
        list.showAtTop(c.from.top);
        list.setCurrent(c.from.current);
        // Called without run, as for a list whose loop is not running.
        list.fitToRows();
        EXPECT_EQ((Pos{list.topItem(), list.current(), list.barRow()}), c.to) << c.name;
    }
}

TEST_F(MenuListTest, EnterChoosesAndTakesTheBarAway) {
    RecordList list(1, 1, kWidth, 10, names, kItemSize, 20);
    m().key(keys::kEnter);
    EXPECT_EQ(list.run(0), 1) << "Enter on the first item returns 1";
    // run(0) resumes on item 0, so two Downs reach item 2 and Enter returns 3.
    m().keys({keys::kDown, keys::kDown, keys::kEnter});
    EXPECT_EQ(list.run(0), 3);
    // After the run every row carries the normal attribute: the bar is gone.
    for (int r = 1; r <= 10; ++r) EXPECT_EQ(attrAt(kLeft, kTop + r - 1), 0x1E) << "row " << r;
}

TEST_F(MenuListTest, EscCancelsAndTakesTheBarAway) {
    RecordList list(1, 1, kWidth, 10, names, kItemSize, 20);
    // setColours takes the bar's attribute first and the normal one second, so only the bar would
    // differ.
    list.setColours(0x5F, list.normalAttr());
    m().keys({keys::kDown, keys::kEsc});
    EXPECT_EQ(list.run(0), 0);
    EXPECT_EQ(list.current(), 1) << "the position survives";
    // Column 5 of every row is back to the normal attribute after Esc.
    for (int r = 1; r <= 10; ++r) EXPECT_EQ(attrAt(kLeft + 5, kTop + r - 1), 0x1E) << "row " << r;
}

TEST_F(MenuListTest, FewerItemsThanRowsInARecordList) {
    fillPattern();
    RecordList list(1, 1, kWidth, 10, names, kItemSize, 3);
    // Three Downs and a PgDn on three items stop on item 2.
    m().keys({keys::kDown, keys::kDown, keys::kDown, keys::kPgDn});
    Pos seen{};
    m().step([&] { seen = {list.topItem(), list.current(), list.barRow()}; });
    m().key(keys::kEnter);
    EXPECT_EQ(list.run(0), 3);
    EXPECT_EQ(seen, (Pos{0, 2, 3})) << "the bar moves only over the items";
    EXPECT_EQ(list.pageRows(), 3);
    for (int r = 4; r <= 10; ++r) {
        // A RecordList blanks the rows below its items, in the normal attribute.
        EXPECT_EQ(listRow(r), std::string(kWidth, ' ') + "\n") << "row " << r << " is blankLine";
        EXPECT_EQ(attrAt(kLeft, kTop + r - 1), 0x1E);
    }
}

TEST_F(MenuListTest, FewerItemsThanRowsInAMenuListLeaveTheRowsBelow) {
    fillPattern();
    const std::string before = snapshot();
    // A TextList draws nothing on rows without an item.
    TextList list(1, 1, kWidth, 10, names, 3);
    m().keys({keys::kDown, keys::kDown, keys::kDown, keys::kEnter});
    EXPECT_EQ(list.run(0), 3);
    EXPECT_EQ(listRow(1).substr(0, 6), "item00");
    for (int r = 4; r <= 10; ++r) {
        // Byte offset of the row's first cell, two bytes a cell: row 4 gives ((5 + 3) * 80 + 10) *
        // 2 = 1300.
        const int cell = ((kTop + r - 1) * 80 + kLeft) * 2;
        EXPECT_EQ(snapshot().substr(cell, kWidth * 2), before.substr(cell, kWidth * 2))
            << "row " << r << " untouched";
    }
}

TEST_F(MenuListTest, Clicks) {
    struct Click {
        const char* name;
        int column, row;  // 0-based screen cell
        int16_t result;   // 0: ignored, Esc ends the run
    } clicks[] = {
        {"first row", kLeft, kTop, 1},
        {"third row, last column", kLeft + kWidth - 1, kTop + 2, 3},
        {"left of the list", kLeft - 1, kTop + 1, 0},
        {"right of the list", kLeft + kWidth, kTop + 1, 0},
        {"above the list", kLeft + 3, kTop - 1, 0},
        {"row below the last item", kLeft + 3, kTop + 4, 0},
        {"below the rectangle", kLeft + 3, kTop + 10, 0},
    };
    // A slow click (the list sees the button down), and a quick one whose release
    // came in the same read as its press.
    for (const bool quick : {false, true}) {
        for (const Click& c : clicks) {
            SCOPED_TRACE(::testing::Message() << c.name << (quick ? ", quick" : ""));
            // Four items, so the fifth row, kTop + 4, has no item though it lies inside the
            // rectangle; a fresh list for every click starts on item 0.
            RecordList list(1, 1, kWidth, 10, names, kItemSize, 4);
            if (quick) {
                m().quickClick(c.column, c.row);
            } else {
                m().click(c.column, c.row);
                m().release();
            }
            // An ignored click does not end run, so Esc is queued to end it with 0.
            if (c.result == 0) m().key(keys::kEsc);
            EXPECT_EQ(list.run(0), c.result);
            EXPECT_TRUE(m().scriptEmpty());
        }
    }
}

TEST_F(MenuListTest, ClickOnAScrolledListChoosesTheItemShown) {
    RecordList list(1, 1, kWidth, 10, names, kItemSize, 20);
    list.showAtTop(10);
    list.setCurrent(12);
    // Screen row kTop + 6 is list row 7, showing item 10 + 6 = 16; run returns 17 and the bar
    // moves there.
    m().click(kLeft + 2, kTop + 6);
    m().release();
    EXPECT_EQ(list.run(0), 17);
    EXPECT_EQ(list.barRow(), 7);
    // Row 3 held the bar for item 12 before the click.
    EXPECT_EQ(attrAt(kLeft, kTop + 2), 0x1E) << "the old bar is gone";
}

TEST_F(MenuListTest, PaintRowTouchesOnlyTheAttributesOfItsRow) {
    fillPattern();
    const std::string before = snapshot();
    // The rectangle is window-relative: window columns 3-12 and rows 2-9 are screen columns 12-21
    // and rows 6-13.
    RecordList list(3, 2, 12, 9, names, kItemSize, 20);
    // List row 4 is screen row kTop + 1 + 3 = 9.
    list.paintRow(4, 0x5A);
    const std::string after = snapshot();
    // Checks all 80 x 25 cells: no character changes, and attributes change only on the painted
    // row's ten cells.
    for (int cell = 0; cell < 80 * 25; ++cell) {
        const int column = cell % 80, row = cell / 80;
        EXPECT_EQ(after[cell * 2], before[cell * 2]) << "character at " << column << "," << row;
        const bool painted = row == kTop + 1 + 3 && column >= kLeft + 2 && column <= kLeft + 11;
        if (painted)
            EXPECT_EQ(static_cast<uint8_t>(after[cell * 2 + 1]), 0x5A) << column << "," << row;
        else
            EXPECT_EQ(after[cell * 2 + 1], before[cell * 2 + 1]) << column << "," << row;
    }
}

TEST_F(MenuListTest, SnapshotOfARecordListInAFramedWindow) {
    // 13-byte records; "Exit" is shorter than the others and shows right-aligned in the 12
    // columns.
    static const char menu[][13] = {" Edit Files ", " New File   ", " About      ", "Exit"};
    setWindow(1, 1, 80, 25);
    // The frame fills screen columns 9-22 and rows 4-9 (0-based), as the snapshot shows, and the
    // list sits inside it.
    SavedWindow window = openWindow(10, 5, 23, 10, 1, 7, doubleFrame, 1);
    // List rectangle 1-12 by 1-4 within the framed window, one record per row.
    RecordList list(1, 1, 12, 4, menu, 13, 4);
    list.setColours(0x1E, 0x70);
    std::string shown;
    uint8_t barRowAttr = 0, otherRowAttr = 0;
    // Down puts the bar on " New File   ", screen row 6.
    m().key(keys::kDown);
    m().step([&] {
        shown = screenText(9, 4, 22, 9);
        barRowAttr = attrAt(12, 6);
        otherRowAttr = attrAt(12, 5);
    });
    m().key(keys::kEsc);
    list.run(0);
    EXPECT_EQ(shown,
              "╔════════════╗\n"
              "║ Edit Files ║\n"
              "║ New File   ║\n"
              "║ About      ║\n"
              "║        Exit║\n"
              "╚════════════╝\n");
    EXPECT_EQ(barRowAttr, 0x1E);
    EXPECT_EQ(otherRowAttr, 0x70);
    // Puts back what the window covered.
    closeWindow(window);
}

// Positions are 32-bit: a document longer than 32767 lines is shown whole, and
// the choice run returns is the item's 32-bit number.
TEST_F(MenuListTest, ItemsBeyondSixteenBitsAreShownAndChosen) {
    // Static storage keeps the 70,000 x 9-byte table, 630,000 bytes, off the stack; the filled
    // entries cover the rows the list shows.
    static char texts[70000][kItemSize];
    for (int i = 65530; i < 70000; ++i) std::snprintf(texts[i], kItemSize, "%06d", i);
    TextList list(1, 1, kWidth, 10, texts, 70000);
    // Top 65530 puts item 65535 on row 6 and item 65539 on row 10.
    list.showAtTop(65530);
    list.setCurrent(65535);
    m().key(keys::kEnter);
    // Enter returns the index plus one, 65536, which needs more than 16 bits.
    EXPECT_EQ(list.run(0), 65536);
    EXPECT_EQ(list.current(), 65535);
    EXPECT_EQ(listRow(6).substr(0, 6), "065535") << "item 65535 is an item like any other";
    EXPECT_EQ(listRow(10).substr(0, 6), "065539");
}

// Past 32,767 a 16-bit result would come back negative; each way of choosing
// hands the whole number back.
TEST_F(MenuListTest, AChoicePast32767ComesBackWhole) {
    static char texts[40000][kItemSize];
    for (int i = 0; i < 40000; ++i) std::snprintf(texts[i], kItemSize, "%06d", i);
    struct Choice {
        const char* name;
        int32_t start;
        std::vector<uint16_t> keys;
        int32_t chosen;
    };
    // Each run starts at start and returns the chosen index plus one: from 32760 a page down goes
    // ten on to 32770 and returns 32771.
    const Choice choices[] = {
        {"Enter on the start item", 32767, {keys::kEnter}, 32768},
        {"one down past the boundary", 32767, {keys::kDown, keys::kEnter}, 32769},
        {"a page down", 32760, {keys::kPgDn, keys::kEnter}, 32771},
        {"End", 1, {keys::kEnd, keys::kEnter}, 40000},
    };
    for (const Choice& c : choices) {
        TextList list(1, 1, kWidth, 10, texts, 40000);
        for (uint16_t k : c.keys) m().key(k);
        EXPECT_EQ(list.run(c.start), c.chosen) << c.name;
    }
}

}  // namespace widgets
