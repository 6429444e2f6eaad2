// Ctrl-Z and Alt-Backspace take back what a command did to the lines, Ctrl-Y makes
// it again: over every command that changes a line, over many steps, with the bar
// on the line that changed and the changed mark following the text.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/block_commands.h"
#include "editor_test_support.h"
#include "screen/key_reader.h"

namespace editor {

using screen::closeWindow;

namespace {

using Lines = std::vector<std::string>;

struct Stroke {
    uint16_t word;
    uint8_t modifiers = 0;
    const char* text = nullptr;  // typed instead of the word when set
};

constexpr uint8_t kCtrl = platform::kCtrlDown;
constexpr uint8_t kAlt = platform::kAltDown;
constexpr uint16_t kCtrlZ = 0x2C1A;
constexpr uint16_t kCtrlY = 0x1519;
const Stroke kUndo{kCtrlZ, kCtrl};
const Stroke kAltUndo{keys::kAltBackspace, kAlt};
const Stroke kRedo{kCtrlY, kCtrl};

// One command on "line 1" .. "line 6" with the bar on line 3 (index 2) beforehand.
struct Command {
    const char* name;
    std::vector<Stroke> strokes;
    Lines after;
    int32_t changedLine;  // where the bar goes on undo and on redo
};

Lines clipboardLines() {
    Lines out;
    for (int i = 0; i < editorSession().clipboard.count; ++i)
        out.push_back(editorSession().clipboard.lines[i]);
    return out;
}

Lines withLines(std::initializer_list<const char*> texts) {
    return Lines(texts.begin(), texts.end());
}

}  // namespace

class UndoCommandsTest : public EditorTest {
  protected:
    void press(const Stroke& s) {
        if (s.text)
            m().text(s.text);
        else
            key(s.word, s.modifiers);
    }
    void press(const std::vector<Stroke>& strokes) {
        for (const Stroke& s : strokes) press(s);
    }
    // A fresh view of six numbered lines, the bar on line 3.
    EditorView& fresh() {
        if (editorSession().panes.window[0]) closeWindow(editorSession().panes.window[0]);
        editorSession().panes.window[0] = nullptr;
        clearClipboard();
        EditorView& v = open(numbered(6));
        keys({keys::kDown, keys::kDown});
        return v;
    }
    void finish(EditorView& v) {
        key(keys::kEsc);
        v.run(0);
    }

    static std::vector<Command> commands() {
        return {
            {"Space",
             {{keys::kSpace}},
             withLines({"line 1", "line 2", ";line 3", "line 4", "line 5", "line 6"}),
             2},
            {"Ins",
             {{keys::kIns}},
             withLines({"line 1", "line 2", "line 3", "line 3", "line 4", "line 5", "line 6"}),
             2},
            {"Ctrl-Ins",
             {{keys::kCtrlIns, kCtrl}},
             withLines({"line 1", "line 2", "", "line 3", "line 4", "line 5", "line 6"}),
             2},
            {"Del",
             {{keys::kDel}},
             withLines({"line 1", "line 2", "line 4", "line 5", "line 6"}),
             2},
            {"typed S (Del's number)",
             {{0, 0, "S"}},
             withLines({"line 1", "line 2", "line 4", "line 5", "line 6"}),
             2},
            {"typed R (Ins's number)",
             {{0, 0, "R"}},
             withLines({"line 1", "line 2", "line 3", "line 3", "line 4", "line 5", "line 6"}),
             2},
            {"line edit",
             {{keys::kEnter}, {keys::kEnd}, {0, 0, "X"}, {keys::kEnter}},
             withLines({"line 1", "line 2", "line 3X ", "line 4", "line 5", "line 6"}),
             2},
            {"paste of a two-line block",
             {{keys::kF4}, {keys::kDown}, {keys::kAltF4}, {keys::kDown}, {keys::kShiftF4}},
             withLines(
                 {"line 1", "line 2", "line 3", "line 4", "line 3", "line 4", "line 5", "line 6"}),
             4},
        };
    }
};

TEST_F(UndoCommandsTest, EachCommandIsTakenBackAndMadeAgain) {
    for (const Command& c : commands()) {
        for (const Stroke& undo : {kUndo, kAltUndo}) {
            const std::string name =
                std::string(c.name) + (undo.word == kCtrlZ ? ", Ctrl-Z" : ", Alt-Backspace");
            EditorView& v = fresh();
            press(c.strokes);
            check([&] {
                EXPECT_EQ(lines(), c.after) << name;
                EXPECT_EQ(v.modified, 1) << name;
            });
            // The bar elsewhere first: the undo brings it back to the line.
            key(keys::kCtrlEnd);
            press(undo);
            check([&] {
                EXPECT_EQ(lines(), numbered(6)) << name;
                EXPECT_EQ(v.current(), c.changedLine) << name;
                EXPECT_EQ(v.modified, 0) << name;
                EXPECT_EQ(row(23, 74, 3), "[ ]") << name;
            });
            key(keys::kCtrlHome);
            press(kRedo);
            check([&] {
                EXPECT_EQ(lines(), c.after) << name;
                EXPECT_EQ(v.current(), c.changedLine) << name;
                EXPECT_EQ(v.modified, 1) << name;
                EXPECT_EQ(row(23, 74, 3), "[*]") << name;
            });
            finish(v);
        }
    }
}

TEST_F(UndoCommandsTest, EveryCommandInTurnIsUndoneLastFirstAndRedoneInOrder) {
    EditorView& v = fresh();
    std::vector<Lines> states;
    check([&] { states.push_back(lines()); });
    for (const Command& c : commands()) {
        press(c.strokes);
        check([&] { states.push_back(lines()); });
    }
    // The keys are scripted before they run: the number of states is known already.
    const size_t kStates = commands().size() + 1;
    for (size_t i = kStates - 1; i > 0; --i) {
        press(kUndo);
        check([&, i] {
            EXPECT_EQ(lines(), states[i - 1]) << "undo " << i;
            EXPECT_EQ(v.modified, i > 1 ? 1 : 0) << "undo " << i;
        });
    }
    // Nothing more to take back: nothing changes.
    press(kUndo);
    check([&] { EXPECT_EQ(lines(), states[0]); });
    for (size_t i = 1; i < kStates; ++i) {
        press(kRedo);
        check([&, i] { EXPECT_EQ(lines(), states[i]) << "redo " << i; });
    }
    press(kRedo);
    check([&] { EXPECT_EQ(lines(), states.back()); });
    finish(v);
}

TEST_F(UndoCommandsTest, ANewChangeAfterAnUndoDropsTheRedo) {
    EditorView& v = fresh();
    keys({keys::kDel, keys::kDel});
    press(kUndo);
    key(keys::kSpace);  // on line 4, back in its place
    press(kRedo);       // nothing left to redo
    finish(v);
    EXPECT_EQ(lines(), withLines({"line 1", "line 2", ";line 4", "line 5", "line 6"}));
    // Two steps back: the Space, then the first Del.
    press(kUndo);
    press(kUndo);
    finish(v);
    EXPECT_EQ(lines(), numbered(6));
    EXPECT_EQ(v.modified, 0);
}

TEST_F(UndoCommandsTest, ChangingTheTextBackByHandStillCountsAsAChange) {
    // Undo clears the mark; two Spaces are two changes that leave it set.
    EditorView& v = fresh();
    keys({keys::kSpace, keys::kSpace});
    finish(v);
    EXPECT_EQ(lines(), numbered(6));
    EXPECT_EQ(v.modified, 1);
    press(kUndo);
    finish(v);
    EXPECT_EQ(v.modified, 1);
    press(kUndo);
    finish(v);
    EXPECT_EQ(v.modified, 0);
}

TEST_F(UndoCommandsTest, TheClipboardAndTheBlockStayAsTheyAre) {
    EditorView& v = fresh();
    // Copy lines 3-4, mark line 5 and delete line 1.
    press({{keys::kF4}, {keys::kDown}, {keys::kAltF4}});
    press({{keys::kDown}, {keys::kF4}, {keys::kF4}, {keys::kCtrlHome}, {keys::kDel}});
    press(kUndo);
    finish(v);
    EXPECT_EQ(lines(), numbered(6));
    ASSERT_EQ(editorSession().clipboard.count, 2);
    EXPECT_EQ(clipboardLines(), withLines({"line 3", "line 4"}));
    EXPECT_EQ(v.blockState, BlockState::kMarked);
    EXPECT_EQ(v.blockStart, 4);  // where it was marked, as the Del left it
    EXPECT_EQ(v.blockEnd, 4);
}

TEST_F(UndoCommandsTest, KeysOfTheOtherKindWithTheSameNumbersDoNothing) {
    // Alt-[ has the scan code of Ctrl-Z's character, Alt-P that of Ctrl-Y's, and
    // Ctrl-N the character of Alt-Backspace's scan code.
    struct Other {
        const char* name;
        Stroke stroke;
    };
    const Other kOthers[] = {
        {"Alt-[", {0x1A00, kAlt}},
        {"Alt-P", {0x1900, kAlt}},
        {"Ctrl-N", {0x310E, kCtrl}},
    };
    for (const Other& o : kOthers) {
        EditorView& v = fresh();
        key(keys::kDel);
        press(kUndo);
        press(o.stroke);  // neither undoes again nor redoes
        finish(v);
        EXPECT_EQ(lines(), numbered(6)) << o.name;
        EXPECT_EQ(v.modified, 0) << o.name;
    }
}

TEST_F(UndoCommandsTest, TheBarGoesToALineOffThePage) {
    EditorView& v = open(numbered(100));
    key(keys::kDel);  // line 1
    key(keys::kCtrlEnd);
    press(kUndo);
    check([&] {
        EXPECT_EQ(barPosition(v), (BarPosition{0, 0, 1}));
        EXPECT_EQ(row(2, 1, 6), "line 1");
    });
    key(keys::kCtrlEnd);
    press(kRedo);
    check([&] { EXPECT_EQ(row(2, 1, 6), "line 2"); });
    finish(v);
}

}  // namespace editor
