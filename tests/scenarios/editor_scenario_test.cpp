// The editor inside the whole program: the section menu, the line commands with
// their real keys, a line edit left by Alt-X, and the files written at the end.
#include "editor/editor_view.h"
#include "scenario.h"

using editor::BlockState;
using editor::editorSession;
using editor::EditorView;

using doc::EditFile;

using widgets::helpContext;
using widgets::kHelpLineEdit;
using widgets::kHelpSectionMenu;

using screen::screenRows;

namespace {

using namespace keys;

// " Line -    n/   c " on the pane's lower frame row.
std::string lineCounter() {
    return Scenario::text(screenRows - 2, 4, 18);
}

std::string counterText(int line, int count) {
    char text[32];
    std::snprintf(text, sizeof text, " Line - %4d/%4d", line, count);
    return text;
}

class EditorScenario : public Scenario {
  protected:
    // T-MAIL.CTL of the given lines; the first screen is the pick list with it on top.
    void mainFile(const std::vector<std::string>& lines) { writeLines("T-MAIL.CTL", lines); }
};

TEST_F(EditorScenario, FourSectionsShowTheSectionMenuWithBeginOfFileFirst) {
    mainFile({"Address 2:5020/9999", ";=== Modem ===", "Port 1", ";=== Events ===", "Event 1",
              ";=== Sounds ===", "SoundOf 440 100"});
    key(kEnter);
    check([] {
        EXPECT_TRUE(onScreen(" Begin of File "));
        EXPECT_TRUE(onScreen(" Modem "));
        EXPECT_EQ(helpContext, kHelpSectionMenu);
    });
    keys({kDown, kDown, kEnter});  // Events
    check([] {
        EXPECT_EQ(editorSession().panes.file[0]->current(), 3);
        EXPECT_EQ(lineCounter(), counterText(4, 7));
        EXPECT_TRUE(onScreen("Events"));
    });
    key(kEsc);  // back to the menu
    check([] { EXPECT_TRUE(onScreen(" Begin of File ")); });
    keys({kEsc, kEsc, kEsc});  // the menu, the pick list, the main menu
    EXPECT_EQ(run(), 0);
}

TEST_F(EditorScenario, ShiftDownSkipsThreeCommentedLines) {
    mainFile({"Address 2:5020/9999", "; one", "; two", "; three", "Port 1", "; after"});
    keys({kEnter});
    key(kDown, platform::kLeftShift);
    check([] {
        EXPECT_EQ(editorSession().panes.file[0]->current(), 4);
        EXPECT_EQ(lineCounter(), counterText(5, 6));
    });
    key(kDown);  // without Shift: one line
    check([] { EXPECT_EQ(editorSession().panes.file[0]->current(), 5); });
    keys({kEsc, kEsc, kEsc});
    EXPECT_EQ(run(), 0);
}

TEST_F(EditorScenario, InsOnLineFiveOfFiveAndSpaceAreSavedWithABackup) {
    mainFile({"L1", "L2", "L3", "L4", "L5"});
    const std::string before = readFile("T-MAIL.CTL");
    keys({kEnter, kCtrlEnd, kIns});
    check([] {
        EXPECT_EQ(editorSession().panes.file[0]->current(), 4);
        EXPECT_EQ(lineCounter(), counterText(5, 6));
        EXPECT_TRUE(onScreen("[*]"));
    });
    keys({kHome, kSpace});  // the top row's line commented out
    key(kAltX);
    check([] { EXPECT_TRUE(onScreen(" Save file T-MAIL.CTL ? (Y or N) ")); });
    type("Y");
    EXPECT_EQ(run(), 1);
    EXPECT_EQ(readFile("T-MAIL.CTL"), joined({";L1", "L2", "L3", "L4", "L5", "L5"}));
    EXPECT_EQ(readFile("T-MAIL.~TL"), before);
}

TEST_F(EditorScenario, DelOnTheLastOfTenLinesLeavesNineWithTheBarOnTheLast) {
    mainFile({"L1", "L2", "L3", "L4", "L5", "L6", "L7", "L8", "L9", "L10"});
    keys({kEnter, kCtrlEnd, kDel});
    check([] {
        EXPECT_EQ(editorSession().panes.file[0]->count(), 9);
        EXPECT_EQ(lineCounter(), counterText(9, 9));
    });
    keys({kCtrlHome});
    type("S");  // S deletes the line too
    key(kAltX);
    type("Y");
    EXPECT_EQ(run({"/N"}), 1);
    EXPECT_EQ(readFile("T-MAIL.CTL"), joined({"L2", "L3", "L4", "L5", "L6", "L7", "L8", "L9"}));
    EXPECT_FALSE(exists("T-MAIL.~TL"));
}

TEST_F(EditorScenario, AltXFromInsideALineEditEndsWithoutTakingTheEdit) {
    mainFile({"Address 2:5020/9999", "Port 1"});
    keys({kEnter, kSpace, kDown, kEnter});  // line 1 commented, then line 2 in the field
    check([] { EXPECT_EQ(helpContext, kHelpLineEdit); });
    type("Port 2");
    key(kAltX);
    check([] { EXPECT_TRUE(onScreen(" Save file T-MAIL.CTL ? (Y or N) ")); });
    type("Y");
    EXPECT_EQ(run(), 1);
    EXPECT_EQ(readFile("T-MAIL.CTL"), joined({";Address 2:5020/9999", "Port 1"}));
}

TEST_F(EditorScenario, AnEditedLineIsWrittenAtTheEnd) {
    mainFile({"Address 2:5020/9999", "Port 1"});
    keys({kEnter, kDown, kEnter});
    type("Port 2");
    key(kEnter);
    check([] { EXPECT_NE(row(3).find("Port 2 "), std::string::npos); });
    keys({kEsc, kEsc});
    type("Y");
    EXPECT_EQ(run(), 1);
    // The field gives its text back with one blank after the last character typed.
    EXPECT_TRUE(readFile("T-MAIL.CTL").starts_with(joined({"Address 2:5020/9999", "Port 2"})));
}

TEST_F(EditorScenario, AltF4AfterGoingToLineZeroWhileMarkingCopiesTheFirstLine) {
    mainFile({"Address 2:5020/9999", "Port 1", "Speed 57600", "Flags CM"});
    keys({kEnter, kDown, kSpace, kDown, kF4, kF5});  // line 2 commented, marking from line 3
    type("0");
    keys({kEnter, kAltF4});
    check([] {
        // The pane's file is the editor's view of it.
        const auto& f = static_cast<const EditorView&>(*editorSession().panes.file[0]);
        EXPECT_EQ(f.current(), 0);
        EXPECT_EQ(f.blockState, BlockState::kMarked);
        EXPECT_EQ(f.blockStart, 0);
        EXPECT_EQ(f.blockEnd, 0);
        EXPECT_EQ(lineCounter(), counterText(1, 4));
    });
    keys({kShiftF4, kAltX});
    type("Y");
    EXPECT_EQ(run(), 1);
    EXPECT_EQ(readFile("T-MAIL.CTL"), joined({"Address 2:5020/9999", "Address 2:5020/9999",
                                              ";Port 1", "Speed 57600", "Flags CM"}));
}

// With no state folder to be had the editor says once a run that it keeps no
// journal: the next run in the same process says it again, and the editing goes on.
TEST_F(EditorScenario, WithoutAStateFolderEveryRunSaysOnceThatItKeepsNoJournal) {
    mainFile({"Address 2:5020/9999", "Port 1", "Speed 57600"});
    // A file where the state folder's parent must be.
    std::ofstream(scratch_.path() / "state") << "not a folder";
    for (int runNumber = 1; runNumber <= 2; ++runNumber) {
        SCOPED_TRACE(runNumber);
        keys({kEnter, kSpace});
        check([] { EXPECT_TRUE(onScreen("no journal of changes is kept")); });
        keys({kEnter, kDown, kSpace});  // a second change: nothing more said
        check([] {
            EXPECT_FALSE(onScreen("no journal of changes is kept"));
            EXPECT_TRUE(onScreen(";Port 1"));
        });
        keys({kEsc, kEsc});
        check([] { EXPECT_TRUE(onScreen(" Save file T-MAIL.CTL ? (Y or N) ")); });
        type("N");
        EXPECT_EQ(run(), 0);
        closeWindows();
    }
    EXPECT_EQ(readFile("T-MAIL.CTL"), joined({"Address 2:5020/9999", "Port 1", "Speed 57600"}));
}

}  // namespace
