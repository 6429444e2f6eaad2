// F4's findings in the pick list and D's changes window at the save question, in the
// whole program: the list, Enter to the line, Esc back; the window, Esc back to the
// same question; the characters whose codes are those keys' scan codes do nothing.
#include "scenario.h"

using editor::editorSession;

using screen::screenRows;

namespace {

using namespace keys;

const std::vector<std::string> kLines = {"Address 2:5020/9999.1", "SysOp Test Point",
                                         "include GONE.CTL", "Port 1"};

class FindingsAndChanges : public Scenario {
  protected:
    FindingsAndChanges() { writeLines("T-MAIL.CTL", kLines); }
};

TEST_F(FindingsAndChanges, F4ListsTheFindingsAndEnterOpensTheLine) {
    type(">");  // F4's scan code as a character: nothing
    check([] { EXPECT_FALSE(onScreen("Set-up Findings")); });
    key(kF4);
    check([] {
        EXPECT_TRUE(onScreen(" Set-up Findings "));
        EXPECT_TRUE(onScreen("T-MAIL.CTL:3: include names GONE.CTL, which does not exist"));
        EXPECT_EQ(text(screenRows - 1, 0, 21), " F1-Help          Ent");
    });
    key(kEsc);  // back to the pick list
    check([] {
        EXPECT_FALSE(onScreen("Set-up Findings"));
        EXPECT_TRUE(onScreen(" F3 - New File "));
    });
    key(kF4);
    key(kEnter);
    check([] {
        EXPECT_EQ(editorSession().panes.file[0]->current(), 2);
        EXPECT_TRUE(onScreen(" Line -    3/   4 "));
    });
    keys({kEsc, kEsc});
    EXPECT_EQ(run(), 0);
}

TEST_F(FindingsAndChanges, F4OnACleanSetUpSaysSo) {
    writeLines("T-MAIL.CTL", {"Address 2:5020/9999.1", "include ROUTE.CTL"});
    key(kF4);
    check([] { EXPECT_TRUE(onScreen(" The set-up is clean: nothing was found ")); });
    key(kEnter);
    check([] { EXPECT_TRUE(onScreen(" F3 - New File ")); });
    keys({kEsc, kEsc});
    EXPECT_EQ(run(), 0);
}

TEST_F(FindingsAndChanges, DAtTheSaveQuestionShowsTheChangesAndEscGoesBack) {
    key(kEnter);
    key(kDown);
    key(kSpace);  // line 2 commented out
    key(kAltX);
    key(ctrlFKey(7));  // an extended key whose scan code is "d": no window
    check([] { EXPECT_FALSE(onScreen("Changes to T-MAIL.CTL")); });
    check(
        [] { EXPECT_EQ(text(screenRows - 1), " F1-Help    Y-Yes    N-No    D-Show the Changes"); });
    type("d");
    check([] {
        EXPECT_TRUE(onScreen(" Changes to T-MAIL.CTL since it was read "));
        EXPECT_TRUE(onScreen("      1 Address 2:5020/9999.1"));
        EXPECT_TRUE(onScreen("-     2 SysOp Test Point"));
        EXPECT_TRUE(onScreen("+     2 ;SysOp Test Point"));
        EXPECT_TRUE(onScreen("      3 include GONE.CTL"));
    });
    key(kEsc);
    check([] {
        EXPECT_FALSE(onScreen("Changes to T-MAIL.CTL"));
        EXPECT_TRUE(onScreen(" Save file T-MAIL.CTL ? (Y or N) "));
    });
    type("y");
    EXPECT_EQ(run(), 1);
    EXPECT_EQ(readFile("T-MAIL.CTL"), joined({kLines[0], ";" + kLines[1], kLines[2], kLines[3]}));
}

}  // namespace
