/*
 * Drives the editor view's line editor with scripted keys, clicks and typed text: Enter or a click
 * on a line opens an edit field on the bar's row, Enter stores the field's text back and Esc drops
 * it. Each test opens a file, queues keys and check() callbacks, lets v.run(0) play the script,
 * then compares the lines, the modified flag and screen rows.
 */
#include "editor/line_edit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor_test_support.h"
#include "test_case.h"
#include "widgets/help_context.h"

namespace editor {

using widgets::helpContext;
using widgets::kHelpEditor;
using widgets::kHelpLineEdit;

using screen::colourScheme;
using screen::getTextInfo;
using screen::kSlotEditString;

namespace {

using Lines = std::vector<std::string>;

}  // namespace

class LineEditTest : public EditorTest {};

TEST_F(LineEditTest, EnterEditsTheLineOnTheBarsRow) {
    EditorView& v = open({"Address 2:5020/1", "Modem ATZ", "Port 1"});
    keys({keys::kDown, keys::kEnter});
    check([&] {
        EXPECT_EQ(helpContext, kHelpLineEdit);
        // cursorType is 2 while the field is open and back to 0 once Enter has closed it.
        EXPECT_EQ(m().cursorType, 2);
        // The field lies on the bar's row, from the pane's first column.
        EXPECT_EQ(row(3, 1, 10), "Modem ATZ ");
        EXPECT_EQ(attrAt(1, 3), colourScheme[kSlotEditString]);
    });
    key(keys::kEnd);
    m().text("M0");
    key(keys::kEnter);
    check([&] {
        EXPECT_EQ(helpContext, kHelpEditor);
        EXPECT_EQ(m().cursorType, 0);
        // Row 23 shows [*] from column 74 once the accepted edit has changed the line.
        EXPECT_EQ(row(23, 74, 3), "[*]");
    });
    key(keys::kEsc);
    v.run(0);
    EXPECT_EQ(lines()[1], "Modem ATZM0 ");
    EXPECT_EQ(v.modified, 1);
    EXPECT_EQ(lines()[0], "Address 2:5020/1");
}

TEST_F(LineEditTest, EscLeavesTheLineAndTheFlagAsTheyWere) {
    EditorView& v = open({"Modem ATZ"});
    key(keys::kEnter);
    m().text("junk");
    // The first Esc closes the field, the second ends the editor's run.
    keys({keys::kEsc, keys::kEsc});
    v.run(0);
    EXPECT_EQ(lines(), (Lines{"Modem ATZ"}));
    EXPECT_EQ(v.modified, 0);
}

TEST_F(LineEditTest, ControlKeysInTheFieldNeverGoIntoTheLine) {
    const TestCase<std::string, std::string> typed[] = {
        // Typing over the fresh text, taken back, and the line typed anew.
        {"abc\x1A"
         "def",
         "def "},
        {std::string(1, '\x1A'), "Modem ATZ "},
        {"abc\ndef", "abcdef "},
        {"\n\n", "Modem ATZ "},
        // A tab is held as the 8 spaces a saved file gives back for it.
        {"a\tb", "a        b "},
    };
    for (const auto& c : typed) {
        SCOPED_TRACE(testing::PrintToString(c.in));
        EditorView& v = open({"Modem ATZ", "Port 1"});
        key(keys::kEnter);
        m().text(c.in.c_str());
        keys({keys::kEnter, keys::kEsc});
        v.run(0);
        EXPECT_EQ(lines(), (Lines{c.out, "Port 1"}));
    }
}

TEST_F(LineEditTest, ALineLongerThanTheFieldIsNeverCut) {
    const std::string longLine = "SoundOf " + std::string(300, '1');
    const std::string fits = std::string(255, 'z');
    EditorView& v = open({longLine, fits});
    key(keys::kEnter);
    // The first line is 8 + 300 = 308 characters, over 255, so Enter shows a message on row 10
    // instead of opening a field.
    check([&] { EXPECT_NE(row(10).find("Line too long (max 255 chr)"), std::string::npos); });
    key(keys::kEsc);  // closes the message
    // The longest line the field holds is edited as usual.
    keys({keys::kDown, keys::kEnter});
    check([&] { EXPECT_EQ(helpContext, kHelpLineEdit); });
    keys({keys::kEnter, keys::kEsc});
    v.run(0);
    EXPECT_EQ(lines()[0], longLine);
    EXPECT_EQ(lines()[1], fits);
    // Accepting the 255-character line sets the flag even though both lines come back unchanged.
    EXPECT_EQ(v.modified, 1);
}

TEST_F(LineEditTest, AClickOnALineEditsThatLine) {
    EditorView& v = open({"one", "two", "three"});
    // Screen row 4 is the pane's third row.
    m().click(10, 4);
    m().release();
    check([&] {
        EXPECT_EQ(v.current(), 2);
        EXPECT_EQ(helpContext, kHelpLineEdit);
    });
    m().text("3");
    key(keys::kEnter);
    key(keys::kEsc);
    v.run(0);
    EXPECT_EQ(lines(), (Lines{"one", "two", "3"}));
}

// The press and the release in one read, as a touchpad tap or xdotool sends them.
TEST_F(LineEditTest, AQuickClickOnALineEditsThatLine) {
    EditorView& v = open({"one", "two", "three"});
    m().quickClick(10, 3);
    check([&] {
        EXPECT_EQ(v.current(), 1);
        EXPECT_EQ(helpContext, kHelpLineEdit);
    });
    m().text("2");
    keys({keys::kEnter, keys::kEsc});
    v.run(0);
    EXPECT_EQ(lines(), (Lines{"one", "2", "three"}));
}

TEST_F(LineEditTest, ALineEditedToOneCharacterOrNoneIsNotFilledWithBlanks) {
    EditorView& v = open({"Modem ATZ", "Port 1"});
    key(keys::kEnter);
    m().text("X");
    key(keys::kEnter);
    key(keys::kDown);
    key(keys::kEnter);
    m().text(" ");
    keys({keys::kEnter, keys::kEsc});
    v.run(0);
    // "X" gets no blank appended and the single typed blank leaves an empty line.
    EXPECT_EQ(lines(), (Lines{"X", ""}));
}

TEST_F(LineEditTest, AClickBelowTheLastLineEditsNothing) {
    EditorView& v = open({"one", "two"});
    m().click(10, 10);
    m().release();
    key(keys::kEsc);
    v.run(0);
    EXPECT_EQ(v.current(), 0);
    EXPECT_EQ(v.modified, 0);
}

TEST_F(LineEditTest, TheLowerPaneEditsOnItsOwnBarRowAndIsRedrawnInPlace) {
    EditorView& v = open({"one", "two", "three"});
    moveToLowerPane();
    keys({keys::kDown, keys::kEnter});
    // The lower pane's lines start on row 13 of 25.
    check([&] { EXPECT_EQ(attrAt(1, 14), colourScheme[kSlotEditString]); });
    m().text("2");
    key(keys::kEnter);
    check([&] {
        // The old "two" is cleared past the new text, the row above keeps "one ", and windowTop 14
        // shows the lower pane's window is selected again.
        EXPECT_EQ(row(14, 1, 4), "2   ");
        EXPECT_EQ(row(13, 1, 4), "one ");
        EXPECT_EQ(getTextInfo().windowTop, 14);
    });
    key(keys::kEsc);
    v.run(0);
    EXPECT_EQ(lines(), (Lines{"one", "2", "three"}));
}

}  // namespace editor
