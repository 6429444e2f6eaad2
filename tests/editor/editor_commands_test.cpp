/*
 * Tests the editor view's key commands by queueing keys into a view of a generated or literal file
 * and checking, after the loop ends, where the bar stands, what the lines became, the modified
 * flag and what the screen showed. Move tables pair a name, a stroke script and an expected
 * BarPosition; expectMoves plays each script on a new view of the same text and closes the pane's
 * window in between, so each script starts from the top of an unchanged file. Tests that open a
 * view themselves queue keys, text and check steps before calling run or resume, and assert the
 * value each returns: 1 after Esc, and 2 or 3 after F3 depending on twoPaneMode.
 */
#include <gtest/gtest.h>

#include <span>
#include <string>
#include <vector>

#include "editor_test_support.h"
#include "screen/key_reader.h"
#include "test_case.h"

namespace editor {

using screen::closeWindow;
using screen::colourScheme;
using screen::keyboardFlags;
using screen::kSlotEditSelectedComment;

namespace {

using Lines = std::vector<std::string>;

using Pos = BarPosition;

// A single key for a script: the key word and its modifier byte, which defaults to none, so
// {keys::kDown} is a plain Down.
struct Stroke {
    uint16_t word;
    uint8_t modifiers = 0;
};

// A named script and where it must leave the bar: first shown line, bar's line and bar's 1-based
// row, all on a file left unmodified.
struct Move {
    const char* name;
    std::vector<Stroke> strokes;
    Pos to;
};

// Modifier bytes passed with a key word; Shift turns Up and Down into the moves that pass
// commented lines.
constexpr uint8_t kShift = platform::kLeftShift;
constexpr uint8_t kCtrl = platform::kCtrlDown;

}  // namespace

class EditorCommandsTest : public EditorTest {
  protected:
    // Runs strokes then Esc on a view of text; the view is left for checks.
    EditorView& runOn(const Lines& text, const std::vector<Stroke>& strokes) {
        // Keys are only queued here; run processes them, and the final Esc ends the loop with 1.
        // EXPECT rather than ASSERT lets the view still come back for the caller's checks.
        EditorView& v = open(text);
        for (const Stroke& s : strokes) key(s.word, s.modifiers);
        key(keys::kEsc);
        EXPECT_EQ(v.run(0), 1);
        return v;
    }
    static Pos at(const EditorView& v) { return barPosition(v); }
    // Each move on a fresh view of text: where the bar ends, and the file unchanged.
    void expectMoves(const Lines& text, std::span<const Move> moves) {
        for (const Move& move : moves) {
            EditorView& v = runOn(text, move.strokes);
            EXPECT_EQ(at(v), move.to) << move.name;
            EXPECT_EQ(v.modified, 0) << move.name;
            // open puts a new window into slot 0 on every call, so the old one is closed first,
            // and the slot is cleared so the fixture's destructor, which closes both slots, is not
            // handed a window already closed.
            closeWindow(editorSession().panes.window[0]);
            editorSession().panes.window[0] = nullptr;
        }
    }
};

TEST_F(EditorCommandsTest, MovesOverASixtyLineFile) {
    // 60 lines in a pane of 21 rows.
    const Move kMoves[] = {
        {"Down", {{keys::kDown}}, {0, 1, 2}},
        {"PgDn", {{keys::kPgDn}}, {21, 21, 1}},
        {"PgDn PgDn PgDn reaches the last page",
         {{keys::kPgDn}, {keys::kPgDn}, {keys::kPgDn}},
         {39, 59, 21}},
        {"PgDn PgUp", {{keys::kPgDn}, {keys::kDown}, {keys::kPgUp}}, {0, 1, 2}},
        {"Ctrl-End", {{keys::kCtrlEnd}}, {39, 59, 21}},
        {"Ctrl-End Ctrl-Home", {{keys::kCtrlEnd}, {keys::kCtrlHome}}, {0, 0, 1}},
        {"End stays in the page", {{keys::kEnd}}, {0, 20, 21}},
        {"Home stays in the page", {{keys::kPgDn}, {keys::kDown}, {keys::kHome}}, {21, 21, 1}},
        {"End after PgDn", {{keys::kPgDn}, {keys::kEnd}}, {21, 41, 21}},
        {"typed 2 and 8 move like Down and Up",
         {{keys::kCharKeypadDown}, {keys::kCharKeypadDown}, {keys::kCharKeypadUp}},
         {0, 1, 2}},
        {"Up on the first line", {{keys::kUp}}, {0, 0, 1}},
    };
    expectMoves(numbered(60), kMoves);
}

TEST_F(EditorCommandsTest, ShiftMovesPastCommentedLines) {
    const Lines text = {"a1", ";c1", ";c2", ";c3", "a2", ";c4", "a3"};
    const Move kMoves[] = {
        {"Shift-Down over three commented lines", {{keys::kDown, kShift}}, {0, 4, 5}},
        {"Down without Shift", {{keys::kDown}}, {0, 1, 2}},
        {"Shift-Down twice", {{keys::kDown, kShift}, {keys::kDown, kShift}}, {0, 6, 7}},
        {"Shift-Up back over them",
         {{keys::kCtrlEnd}, {keys::kUp, kShift}, {keys::kUp, kShift}},
         {0, 0, 1}},
        {"Shift-Down onto an active neighbour moves one line",
         {{keys::kDown}, {keys::kDown}, {keys::kDown}, {keys::kDown, kShift}},
         {0, 4, 5}},
    };
    expectMoves(text, kMoves);
}

TEST_F(EditorCommandsTest, ShiftDownStopsOnTheLastLineWhenOnlyCommentsFollow) {
    EditorView& v = runOn({"a1", ";c1", ";c2"}, {{keys::kDown, kShift}});
    EXPECT_EQ(v.current(), 2);
}

TEST_F(EditorCommandsTest, SectionJumps) {
    // Headers at 3 and 7 of 40 lines; the pane shows 21 rows.
    Lines text = numbered(40);
    text[3] = ";=== One ===";
    text[7] = ";=== Two ===";
    // Set well above the three sections here (Begin of File plus two headers), so the view opens
    // on its lines instead of the section menu and the first key already acts on the lines.
    minSection = 10;
    const Move kMoves[] = {
        {"Ctrl-PgDn to the first header", {{keys::kCtrlPgDn}}, {3, 3, 1}},
        {"Ctrl-PgDn from a header to the next", {{keys::kCtrlPgDn}, {keys::kCtrlPgDn}}, {7, 7, 1}},
        {"Ctrl-PgDn with no header below: the last line",
         {{keys::kCtrlPgDn}, {keys::kCtrlPgDn}, {keys::kCtrlPgDn}},
         {19, 39, 21}},
        {"Ctrl-PgUp from below to the header above",
         {{keys::kCtrlEnd}, {keys::kCtrlPgUp}},
         {7, 7, 1}},
        {"Ctrl-PgUp from a header to the previous",
         {{keys::kCtrlEnd}, {keys::kCtrlPgUp}, {keys::kCtrlPgUp}},
         {3, 3, 1}},
        {"Ctrl-PgUp with no header above: the first line",
         {{keys::kDown}, {keys::kCtrlPgUp}},
         {0, 0, 1}},
    };
    expectMoves(text, kMoves);
}

TEST_F(EditorCommandsTest, InsOnTheLastOfFiveLinesCopiesIt) {
    struct Insert {
        const char* name;
        Stroke stroke;
        Lines after;
    };
    // Ins copies the bar's line below it. Ctrl-Ins puts an empty line in place of the bar's line
    // and pushes it down. Either way the bar stays on index 4, which is the copy for Ins and the
    // empty line for Ctrl-Ins.
    const Insert kInserts[] = {
        {"Ins", {keys::kIns}, {"line 1", "line 2", "line 3", "line 4", "line 5", "line 5"}},
        {"Ctrl-Ins",
         {keys::kCtrlIns, kCtrl},
         {"line 1", "line 2", "line 3", "line 4", "", "line 5"}},
    };
    for (const Insert& insert : kInserts) {
        // The flags are cleared before every run, so the later check on kInsertActive starts from
        // a known 0.
        m().setKeyboardFlags(0);
        EditorView& v = runOn(numbered(5), {{keys::kCtrlEnd}, insert.stroke});
        EXPECT_EQ(lines(), insert.after) << insert.name;
        EXPECT_EQ(v.current(), 4) << insert.name;
        EXPECT_EQ(v.modified, 1) << insert.name;
        // The Ins/Ovr state stays as it was, whichever key inserted.
        EXPECT_EQ(keyboardFlags() & platform::kInsertActive, 0) << insert.name;
        closeWindow(editorSession().panes.window[0]);
        editorSession().panes.window[0] = nullptr;
    }
}

TEST_F(EditorCommandsTest, TypedCapitalRInsertsAndLeavesTheInsertStateAlone) {
    m().setKeyboardFlags(0);
    EditorView& v = open(numbered(2));
    m().text("R");
    key(keys::kEsc);
    v.run(0);
    EXPECT_EQ(lines(), (Lines{"line 1", "line 1", "line 2"}));
    EXPECT_EQ(keyboardFlags() & platform::kInsertActive, 0);
}

TEST_F(EditorCommandsTest, InsGrowsAFullLineArray) {
    EditorView& v = open(numbered(3));
    ASSERT_EQ(v.loadLines(), 1);
    const int32_t capacity = v.lines().capacity();
    for (int32_t i = v.count(); i < capacity + 2; ++i) key(keys::kIns);
    key(keys::kEsc);
    v.run(0);
    EXPECT_EQ(v.count(), capacity + 2);
    EXPECT_EQ(v.lines()[v.count() - 1], std::string("line 3"));
}

TEST_F(EditorCommandsTest, DelOnTheLastOfTenLines) {
    // After the last line goes, the bar moves up to the new last line, index 8.
    EditorView& v = runOn(numbered(10), {{keys::kCtrlEnd}, {keys::kDel}});
    Lines expected = numbered(9);
    EXPECT_EQ(lines(), expected);
    EXPECT_EQ(v.current(), 8);
    EXPECT_EQ(v.modified, 1);
}

TEST_F(EditorCommandsTest, TypedCapitalSDeletesTheLine) {
    EditorView& v = open(numbered(3));
    key(keys::kDown);
    m().text("S");
    check([&] { EXPECT_EQ(row(screenRowOf(2), 1, 6), "line 3"); });
    key(keys::kEsc);
    v.run(0);
    EXPECT_EQ(lines(), (Lines{"line 1", "line 3"}));
}

TEST_F(EditorCommandsTest, DelKeepsTheOnlyLine) {
    // The only line of a file is not deleted, and the file stays unmodified.
    EditorView& v = runOn({"only"}, {{keys::kDel}});
    EXPECT_EQ(lines(), (Lines{"only"}));
    EXPECT_EQ(v.modified, 0);
}

TEST_F(EditorCommandsTest, SpaceSwitchesTheCommentAndBack) {
    // Space adds or removes a leading ';', including on an empty line and on a line that is only
    // ';'.
    const TestCase<Lines, Lines> kCases[] = {
        {{"Modem ATZ"}, {";Modem ATZ"}},
        {{";Modem ATZ"}, {"Modem ATZ"}},
        {{""}, {";"}},
        {{";"}, {""}},
    };
    for (const auto& c : kCases) {
        EditorView& v = runOn(c.in, {{keys::kSpace}});
        EXPECT_EQ(lines(), c.out);
        EXPECT_EQ(v.modified, 1);
        closeWindow(editorSession().panes.window[0]);
        editorSession().panes.window[0] = nullptr;
    }
    // A second Space restores the text, but the modified flag stays 1.
    EditorView& v = runOn({"Modem ATZ"}, {{keys::kSpace}, {keys::kSpace}});
    EXPECT_EQ(lines(), (Lines{"Modem ATZ"}));
    EXPECT_EQ(v.modified, 1);
}

TEST_F(EditorCommandsTest, SpaceRedrawsTheLineAndTheFrameMarksTheChange) {
    // A distinct colour value lets attrAt tell that the bar is now drawn in the commented-line
    // colour.
    colourScheme[kSlotEditSelectedComment] = 0x4B;
    EditorView& v = open(numbered(3));
    check([&] { EXPECT_EQ(row(23, 74, 3), "[ ]"); });
    key(keys::kSpace);
    check([&] {
        EXPECT_EQ(row(2, 1, 8), ";line 1 ");
        EXPECT_EQ(row(23, 74, 3), "[*]");
        EXPECT_EQ(row(23, 4, 18), " Line -    1/   3 ");
        EXPECT_EQ(attrAt(1, 2), 0x4B);  // the bar on a commented line now
    });
    key(keys::kEsc);
    v.run(0);
}

TEST_F(EditorCommandsTest, F3EndsTheLoopAskingForTheOtherPane) {
    EditorView& v = open(numbered(3));
    key(keys::kF3);
    // With one pane F3 ends the run with 2. With twoPaneMode set it ends with 3, and resume
    // continues the same view.
    EXPECT_EQ(v.run(0), 2);
    editorSession().panes.twoPaneMode = 1;
    key(keys::kF3);
    EXPECT_EQ(v.resume(), 3);
    // The equals sign has F3's number.
    m().text("=");
    EXPECT_EQ(v.resume(), 3);
    // Each run starts afresh: Esc leaves, whatever the run before ended with.
    key(keys::kEsc);
    EXPECT_EQ(v.resume(), 1);
}

TEST_F(EditorCommandsTest, KeysWithNothingToActOnChangeNothing) {
    // With one pane and outside T-MAIL.CTL these have nothing to act on.
    const uint16_t kKeys[] = {keys::kF1,    keys::kF8,        keys::kCtrlF8,
                              keys::kAltF8, keys::kCtrlEnter, keys::shiftFKey(10)};
    // Each key gets a new view of 30 lines with the bar one line down. That position, the lines
    // and the modified flag must all be exactly as before the key.
    for (uint16_t word : kKeys) {
        EditorView& v = runOn(numbered(30), {{keys::kDown}, {word}});
        EXPECT_EQ(at(v), (Pos{0, 1, 2})) << std::hex << word;
        EXPECT_EQ(v.modified, 0) << std::hex << word;
        EXPECT_EQ(lines(), numbered(30)) << std::hex << word;
        closeWindow(editorSession().panes.window[0]);
        editorSession().panes.window[0] = nullptr;
    }
}

}  // namespace editor
