#include "editor/block_commands.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor_test_support.h"

namespace editor {

using screen::closeWindow;
using screen::colourScheme;
using screen::kSlotEditNormalActive;
using screen::kSlotEditNormalComment;

namespace {

using Lines = std::vector<std::string>;

Lines clipboardLines() {
    Lines out;
    for (int i = 0; i < editorSession().clipboard.count; ++i)
        out.push_back(editorSession().clipboard.lines[i]);
    return out;
}

// "line from" .. "line to", 1-based.
Lines lineRange(int from, int to) {
    Lines out;
    for (int i = from; i <= to; ++i) out.push_back("line " + std::to_string(i));
    return out;
}

}  // namespace

class BlockCommandsTest : public EditorTest {
  protected:
    // Puts the bar on a 1-based line of a file of n lines with Ctrl-Home and Downs.
    void barTo(int line) {
        key(keys::kCtrlHome);
        for (int i = 1; i < line; ++i) key(keys::kDown);
    }
    void closePane() {
        closeWindow(editorSession().panes.window[0]);
        editorSession().panes.window[0] = nullptr;
    }
};

TEST_F(BlockCommandsTest, MarkFollowsTheBarAndCopyTakesTheBlock) {
    struct Case {
        const char* name;
        std::vector<uint16_t> after;  // keys after F4 on line 10
        Lines copied;
    };
    const Case kCases[] = {
        {"Down three times", {keys::kDown, keys::kDown, keys::kDown}, lineRange(10, 13)},
        {"Up three times: line 7 alone", {keys::kUp, keys::kUp, keys::kUp}, lineRange(7, 7)},
        {"Up three, Down two",
         {keys::kUp, keys::kUp, keys::kUp, keys::kDown, keys::kDown},
         lineRange(7, 9)},
        {"F4 on the same line", {keys::kF4}, lineRange(10, 10)},
        {"F4 fixes the block before the bar moves on",
         {keys::kDown, keys::kF4, keys::kDown, keys::kDown},
         lineRange(10, 11)},
        {"a third F4 starts afresh at the bar",
         {keys::kDown, keys::kF4, keys::kDown, keys::kDown, keys::kF4, keys::kDown},
         lineRange(13, 14)},
    };
    for (const Case& c : kCases) {
        EditorView& v = open(numbered(30));
        barTo(10);
        key(keys::kF4);
        for (uint16_t word : c.after) key(word);
        key(keys::kAltF4);
        key(keys::kEsc);
        v.run(0);
        EXPECT_EQ(clipboardLines(), c.copied) << c.name;
        EXPECT_EQ(v.blockState, BlockState::kMarked)
            << c.name;  // the block stays marked after the copy
        EXPECT_EQ(v.modified, 0) << c.name;
        closePane();
    }
}

TEST_F(BlockCommandsTest, BlockRowsKeepTheirForegroundOnBlackAndTheBarIsBlackOnGrey) {
    colourScheme[kSlotEditNormalActive] = 0x1E;
    colourScheme[kSlotEditNormalComment] = 0x13;
    EditorView& v = open({"a", ";b", "c", "d"});
    keys({keys::kF4, keys::kDown, keys::kDown});
    check([&] {
        EXPECT_EQ(attrAt(1, 2), 0x0E);
        EXPECT_EQ(attrAt(1, 3), 0x03);
        EXPECT_EQ(attrAt(78, 4), 0x70);  // the bar, in the block
        EXPECT_EQ(attrAt(1, 5), 0x1E);   // outside the block
    });
    // Back up: the block shrinks and its rows lose the block colours.
    keys({keys::kUp});
    check([&] {
        EXPECT_EQ(attrAt(1, 2), 0x0E);
        EXPECT_EQ(attrAt(1, 3), 0x70);
        EXPECT_EQ(attrAt(1, 4), 0x1E);
    });
    keys({keys::kF4, keys::kEsc});
    v.run(0);
    EXPECT_EQ(v.blockStart, 0);
    EXPECT_EQ(v.blockEnd, 1);
}

TEST_F(BlockCommandsTest, EveryRowTheBarPassesOverWhileMarkingTakesTheBlockColours) {
    // End moves the bar to the page's last row in one command: the rows between,
    // not only the two the bar left and reached, join the block on the screen.
    colourScheme[kSlotEditNormalActive] = 0x1E;
    EditorView& v = open(numbered(30));
    keys({keys::kF4, keys::kEnd});
    check([&] {
        const int last = static_cast<int>(v.pageRows());
        for (int listRow = 1; listRow < last; ++listRow)
            EXPECT_EQ(attrAt(1, screenRowOf(listRow)), 0x0E) << "row " << listRow;
        EXPECT_EQ(attrAt(1, screenRowOf(last)), 0x70) << "the bar, in the block";
    });
    keys({keys::kEsc});
    v.run(0);
}

TEST_F(BlockCommandsTest, FiveHundredLinesAreCopiedFiveHundredAndOneAreTooMany) {
    EditorView& v = open(numbered(600));
    key(keys::kF4);
    for (int i = 0; i < 499; ++i) key(keys::kDown);
    key(keys::kAltF4);
    key(keys::kEsc);
    v.run(0);
    EXPECT_EQ(editorSession().clipboard.count, 500);
    EXPECT_EQ(clipboardLines().back(), "line 500");

    key(keys::kCtrlHome);
    key(keys::kF4);
    for (int i = 0; i < 500; ++i) key(keys::kDown);
    key(keys::kAltF4);
    check([&] { EXPECT_NE(row(10).find("  Block is long (max 500 str)"), std::string::npos); });
    key(keys::kEsc);  // closes the message
    key(keys::kShiftF4);
    key(keys::kEsc);
    v.resume();
    EXPECT_EQ(editorSession().clipboard.count, -1);
    EXPECT_EQ(v.count(), 600);
    EXPECT_EQ(v.modified, 0);
}

TEST_F(BlockCommandsTest, PasteGoesBeforeTheBarOfAnotherFileAndClearsItsMarks) {
    EditorView& first = open(numbered(5), "FIRST.CTL");
    keys({keys::kDown, keys::kF4, keys::kDown, keys::kAltF4, keys::kEsc});
    first.run(0);
    closePane();
    auto keep = std::move(view);

    EditorView& second = open({"a", "b", "c"}, "SECOND.CTL");
    // A block marked in the second file goes with the paste.
    keys({keys::kF4, keys::kDown, keys::kF4, keys::kShiftF4});
    check([&] { EXPECT_EQ(row(3, 1, 6), "line 2"); });
    // The clipboard keeps its lines: the same paste again.
    keys({keys::kShiftF4, keys::kEsc});
    second.run(0);
    EXPECT_EQ(lines(), (Lines{"a", "line 2", "line 3", "line 2", "line 3", "b", "c"}));
    EXPECT_EQ(second.current(), 1);
    EXPECT_EQ(second.blockState, BlockState::kNone);
    EXPECT_EQ(second.blockStart, -1);
    EXPECT_EQ(second.modified, 1);
    EXPECT_EQ(first.modified, 0);
}

TEST_F(BlockCommandsTest, PasteOfAnEmptyClipboardChangesNothing) {
    EditorView& v = open(numbered(3));
    keys({keys::kShiftF4, keys::kEsc});
    v.run(0);
    EXPECT_EQ(lines(), numbered(3));
    EXPECT_EQ(v.modified, 0);
}

TEST_F(BlockCommandsTest, CopyWithoutABlockEmptiesTheClipboard) {
    EditorView& v = open(numbered(3));
    keys({keys::kF4, keys::kF4, keys::kAltF4, keys::kEsc});
    v.run(0);
    EXPECT_EQ(editorSession().clipboard.count, 1);
    closePane();
    auto keep = std::move(view);
    EditorView& other = open(numbered(3), "OTHER.CTL");
    keys({keys::kAltF4, keys::kEsc});
    other.run(0);
    EXPECT_EQ(editorSession().clipboard.count, -1);
}

TEST_F(BlockCommandsTest, CopyTakesOnlyLinesThatStillExist) {
    EditorView& v = open(numbered(5));
    // Mark lines 4-5, then delete line 5: the block's end now lies past the file.
    keys({keys::kDown, keys::kDown, keys::kDown, keys::kF4, keys::kDown, keys::kF4, keys::kDel,
          keys::kAltF4, keys::kEsc});
    v.run(0);
    EXPECT_EQ(clipboardLines(), (Lines{"line 4"}));
}

TEST_F(BlockCommandsTest, AClickOutsideThePaneMarksLikeF4) {
    EditorView& v = open(numbered(5));
    m().click(10, 0);  // the top line, above the pane
    m().release();
    keys({keys::kDown, keys::kAltF4, keys::kEsc});
    v.run(0);
    EXPECT_EQ(clipboardLines(), lineRange(1, 2));
}

}  // namespace editor
