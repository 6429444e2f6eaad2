// The file pick list and the one- or two-pane editing screen.
#include <sys/stat.h>

#include <cstdio>

#include "scenario.h"

using app::filePickList;
using app::mainMenu;

using editor::editorSession;

using doc::fileCount;
using doc::fileTable;
using doc::kFileTableSize;

using widgets::helpContext;
using widgets::kHelpEditor;
using widgets::kHelpFileChooser;
using widgets::kHelpFileList;

using screen::colourScheme;
using screen::kSlotMenuSelected;
using screen::screenRows;

namespace {

using namespace keys;

constexpr uint8_t kTopLeft = 0xC9, kTopRight = 0xBB, kSeparatorLeft = 0xCC, kSeparatorRight = 0xB9;

// The key-help lines on the bottom row, as the user reads them.
const std::string kEditorKeyHelp =
    " F1-Help F3-New F4-Block F5-Goto F6-Scan Code F7-Search F8-Cynchronize Two Files";
const std::string kPickListKeyHelp =
    " F1-Help  F3-New File  F4-Check Set-up Enter-Edit File Esc-Main Menu Alt-X-Exit ";
const std::string kMainMenuKeyHelp =
    " F1-Help                                                             Alt-X-Exit ";

class PickList : public Scenario {
  protected:
    // T-MAIL.CTL with include lines for `extra` more files, INC01.CTL and on.
    void addIncludes(int extra) {
        std::vector<std::string> lines = scenario::kMainLines;
        for (int i = 1; i <= extra; ++i) {
            char name[32];
            std::snprintf(name, sizeof name, "INC%02d.CTL", i);
            writeLines(name, {"; included"});
            lines.push_back(std::string("include ") + name);
        }
        writeLines("T-MAIL.CTL", lines);
    }
};

TEST_F(PickList, ThirtyFilesShowNineteenRowsAndScroll) {
    addIncludes(26);
    check([] {
        EXPECT_EQ(fileCount, 30);
        // Rows 2-20 inside the frame of rows 1 and 21.
        EXPECT_EQ(charAt(29, 1), kTopLeft);
        EXPECT_NE(row(2).find(" T-MAIL.CTL "), std::string::npos);
        EXPECT_NE(row(20).find(" INC15.CTL "), std::string::npos);
        EXPECT_EQ(charAt(29, 21), 0xC8);  // the bottom-left corner
    });
    key(kEnd);
    check([] {
        EXPECT_NE(row(20).find(" INC26.CTL "), std::string::npos);
        EXPECT_NE(row(2).find(" INC08.CTL "), std::string::npos);
    });
    keys({kEsc, kEsc});
    EXPECT_EQ(run(), 0);
}

TEST_F(PickList, ShortNamesGiveAWindowOf21ColumnsWithItsTitle) {
    check([] {
        // Four files: rows 9-14 (1-based), columns 30-50.
        EXPECT_EQ(charAt(29, 8), kTopLeft);
        EXPECT_EQ(charAt(49, 8), kTopRight);
        EXPECT_NE(row(8, 29, 21).find(" F3 - New File "), std::string::npos);
        EXPECT_EQ(row(9, 30, 19), " T-MAIL.CTL        ");
    });
    keys({kEsc, kEsc});
    EXPECT_EQ(run(), 0);
}

TEST_F(Scenario, F3ThenEscInTheChooserOpensTheFileUnderTheBar) {
    keys({kDown, kF3});
    check([] { EXPECT_EQ(helpContext, kHelpFileChooser); });
    key(kEsc);
    check([] {
        EXPECT_EQ(row(1, 4, 11), " MODEM.CTL ");
        EXPECT_EQ(fileCount, 4);
    });
    keys({kEsc, kEsc, kEsc});
    EXPECT_EQ(run(), 0);
}

TEST_F(Scenario, F3AndANewFileAddsItAtTheEndAndOpensIt) {
    writeLines("NEW.CTL", {"Fresh line"});
    key(kF3);
    check([] { EXPECT_TRUE(onScreen(" new.ctl ")); });
    type("new");  // the chooser finds it as it is typed
    key(kEnter);
    check([] {
        EXPECT_EQ(fileCount, 5);
        EXPECT_NE(row(1).find("NEW.CTL "), std::string::npos);
        EXPECT_NE(row(2).find("Fresh line"), std::string::npos);
    });
    keys({kEsc, kEsc, kEsc});
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(fileTable[0], nullptr);  // released at the end
}

// Row 12 of 25 separates the panes; titles on rows 1 and 23.
void expectSplit(const char* upper, const char* lower) {
    EXPECT_EQ(Scenario::charAt(0, 12), kSeparatorLeft);
    EXPECT_EQ(Scenario::charAt(79, 12), kSeparatorRight);
    EXPECT_EQ(Scenario::text(1, 4, 16).substr(0, std::strlen(upper)), upper);
    EXPECT_EQ(Scenario::text(23, 4, 16).substr(0, std::strlen(lower)), lower);
    EXPECT_EQ(Scenario::row(24), kEditorKeyHelp);
}

void expectSinglePane(const char* title) {
    EXPECT_EQ(Scenario::charAt(0, 12), 0xBA);  // the left frame, no separator
    EXPECT_EQ(Scenario::text(1, 4, 16).substr(0, std::strlen(title)), title);
    EXPECT_EQ(Scenario::charAt(0, 23), 0xC8);
}

TEST_F(Scenario, TheSplitScreenAndEscInTheLowerPane) {
    key(kEnter);                               // T-MAIL.CTL
    keys({kDown, kDown, kF3, kDown, kEnter});  // MODEM.CTL below
    check([] {
        expectSplit(" T-MAIL.CTL ", " MODEM.CTL ");
        EXPECT_EQ(editorSession().panes.active, 1);
        EXPECT_NE(row(13).find("Init ATZ"), std::string::npos);
        EXPECT_NE(row(2).find(";=== Addresses"), std::string::npos);
    });
    key(kEsc);  // the lower pane closes
    check([] {
        expectSinglePane(" T-MAIL.CTL ");
        EXPECT_EQ(editorSession().panes.active, 0);
        EXPECT_EQ(editorSession().panes.file[0]->current(), 2);  // its own bar
        EXPECT_EQ(editorSession().panes.file[0]->y2(), screenRows - 4);
    });
    keys({kEsc, kEsc, kEsc});
    EXPECT_EQ(run(), 0);
}

TEST_F(Scenario, EscInTheUpperPaneThenANewFileGoesAbove) {
    keys({kEnter, kF3, kDown, kEnter});  // T-MAIL.CTL above, MODEM.CTL below
    keys({kF3});                         // the keyboard to the upper pane
    check([] { EXPECT_EQ(editorSession().panes.active, 0); });
    key(kEsc);  // the upper pane closes: MODEM.CTL fills the screen
    check([] {
        expectSinglePane(" MODEM.CTL ");
        EXPECT_EQ(editorSession().panes.active, 1);
    });
    keys({kF3, kDown, kEnter});  // SECURITY.CTL, below MODEM.CTL in the list
    check([] {
        expectSplit(" SECURITY.CTL ", " MODEM.CTL ");
        EXPECT_EQ(editorSession().panes.active, 0);
    });
    keys({kEsc, kEsc, kEsc, kEsc});
    EXPECT_EQ(run(), 0);
}

TEST_F(Scenario, OpeningTheSameFileAgainDoesNothing) {
    keys({kEnter, kF3, kEnter});
    check([] {
        expectSinglePane(" T-MAIL.CTL ");
        EXPECT_EQ(editorSession().panes.twoPaneMode, 0);
    });
    keys({kEsc, kEsc, kEsc});
    EXPECT_EQ(run(), 0);
}

TEST_F(Scenario, ASecondFileThatCannotBeLoadedLeavesOnePane) {
    chmod((dir() / "MODEM.CTL").c_str(), 0444);
    keys({kEnter, kF3, kDown, kEnter});
    check([] { EXPECT_TRUE(onScreen("Error Open")); });
    key(kEnter);
    check([] { EXPECT_TRUE(onScreen(" Error Open File ")); });
    key(kEnter);
    check([] {
        expectSinglePane(" T-MAIL.CTL ");
        EXPECT_EQ(editorSession().panes.file[1], nullptr);
    });
    keys({kEsc, kEsc, kEsc});
    EXPECT_EQ(run(), 0);
}

// The click that closes the box is no click on the line under it.
TEST_F(Scenario, AClickThatClosesTheErrorOpenFileBoxEditsNoLine) {
    chmod((dir() / "MODEM.CTL").c_str(), 0444);
    keys({kEnter, kF3, kDown, kEnter});
    key(kEnter);  // loading's own "Error Open"
    check([] { EXPECT_TRUE(onScreen(" Error Open File ")); });
    m().click(10, 4);  // on the pane's third line, "SysOp Test Point"
    m().release();
    check([] {
        EXPECT_FALSE(onScreen(" Error Open File "));
        EXPECT_EQ(helpContext, kHelpEditor) << "no line is being edited";
        EXPECT_EQ(editorSession().panes.file[0]->current(), 0) << "the bar stays on the first line";
    });
    keys({kEsc, kEsc, kEsc});
    EXPECT_EQ(run(), 0);
}

TEST_F(Scenario, AFirstFileThatCannotBeLoadedBringsThePickListBack) {
    chmod((dir() / "MODEM.CTL").c_str(), 0444);
    keys({kDown, kEnter});
    key(kEnter);  // loading's own "Error Open"
    check([] { EXPECT_TRUE(onScreen(" Error Open File ")); });
    key(kEnter);
    check([] {
        EXPECT_TRUE(onScreen(" F3 - New File "));
        EXPECT_EQ(editorSession().panes.file[0], nullptr);
    });
    keys({kUp, kEnter});  // another file opens as usual
    check([] { expectSinglePane(" T-MAIL.CTL "); });
    keys({kEsc});
    check([] { EXPECT_EQ(row(4, 15, 18), " Edit Files       "); });
    key(kEsc);
    EXPECT_EQ(run(), 0);
}

// ---- one file, one entry -------------------------------------------------------------

// The chooser gives a full path; the file is listed already under its short name.
TEST_F(Scenario, F3OnAListedFilePutsTheBarOnItsEntryAndOpensIt) {
    key(kF3);
    type("modem");
    key(kEnter);
    check([] {
        EXPECT_EQ(fileCount, 4);
        EXPECT_EQ(text(1, 4, 11), " MODEM.CTL");
        EXPECT_EQ(filePickList().current(), 1);
    });
    key(kF3);  // the pick list again: the bar is on MODEM.CTL
    check([] { EXPECT_EQ(attrAt(32, 10), colourScheme[kSlotMenuSelected]); });
    keys({kEsc, kEsc, kEsc});
    EXPECT_EQ(run(), 0);
}

TEST_F(Scenario, NewFileOnAListedFileOpensItsEntry) {
    keys({kEsc, kDown, kEnter});  // the main menu's " New File "
    check([] { EXPECT_EQ(helpContext, kHelpFileChooser); });
    type("route");
    key(kEnter);
    check([] {
        EXPECT_EQ(fileCount, 4);
        EXPECT_EQ(text(1, 4, 11), " ROUTE.CTL");
        EXPECT_EQ(helpContext, kHelpEditor);
    });
    key(kEsc);  // back to the main menu, its bar still on " New File "
    check([] { EXPECT_EQ(mainMenu().list.current(), 1); });
    keys({kUp, kEnter});  // " Edit Files ": the pick list's bar is on ROUTE.CTL
    check([] { EXPECT_EQ(filePickList().current(), 3); });
    keys({kEsc, kEsc});
    EXPECT_EQ(run(), 0);
}

// ---- F3 belongs to the pick list alone -----------------------------------------------

TEST_F(Scenario, F3InsideTheChooserOpensNoSecondChooser) {
    keys({kF3, kF3});
    check([] { EXPECT_EQ(helpContext, kHelpFileChooser); });
    key(kEsc);  // one Esc leaves the one chooser; the file under the bar opens
    check([] { EXPECT_EQ(text(1, 4, 12), " T-MAIL.CTL"); });
    keys({kEsc, kEsc, kEsc});
    EXPECT_EQ(run(), 0);
}

TEST_F(Scenario, F3OverTheHelpOfThePickListDoesNothing) {
    keys({kF1, kF3});
    check([] {
        EXPECT_TRUE(onScreen("Edit New File"));  // the help page stays
        EXPECT_EQ(helpContext, kHelpFileList);
    });
    key(kEsc);
    check([] {
        EXPECT_FALSE(onScreen("Edit New File"));
        EXPECT_TRUE(onScreen(" F3 - New File "));
    });
    keys({kEsc, kEsc});
    EXPECT_EQ(run(), 0);
}

// ---- the editor's key help whenever the editor reads keys ----------------------------

void expectEditorHelp() {
    EXPECT_EQ(helpContext, kHelpEditor);
    EXPECT_EQ(Scenario::row(24), kEditorKeyHelp);
}

TEST_F(Scenario, BackInTheEditorAfterF3ThenEscTheEditorsHelpIsShown) {
    keys({kEnter, kF3});
    check([] { EXPECT_EQ(helpContext, kHelpFileList); });
    key(kEsc);  // the pick list left: no second file
    check(expectEditorHelp);
    key(kF1);
    check([] { EXPECT_TRUE(onScreen("Mark Block")); });
    keys({kEsc, kEsc, kEsc, kEsc});
    EXPECT_EQ(run(), 0);
}

TEST_F(Scenario, BackInTheEditorAfterASecondFileFailedTheEditorsHelpIsShown) {
    chmod((dir() / "MODEM.CTL").c_str(), 0444);
    keys({kEnter, kF3, kDown, kEnter, kEnter, kEnter});  // two error boxes
    check(expectEditorHelp);
    keys({kEsc, kEsc, kEsc});
    EXPECT_EQ(run(), 0);
}

// ---- a full file table says so -------------------------------------------------------

class FullTable : public PickList {
  protected:
    // 50 files listed; the last line names a 51st that exists.
    FullTable() {
        addIncludes(46);
        writeLines("EXTRA.CTL", {"; one too many"});
        writeFile("T-MAIL.CTL", readFile("T-MAIL.CTL") + "\r\ninclude EXTRA.CTL");
    }
    static void expectNoRoomBox() {
        EXPECT_EQ(fileCount, kFileTableSize);
        EXPECT_TRUE(onScreen(" No room for more files (50) "));
    }
};

TEST_F(FullTable, F3InThePickListFromTheEditorSaysThereIsNoRoom) {
    keys({kEnter, kF3, kF3});  // the editor, the pick list, its F3
    check(expectNoRoomBox);
    key(kEnter);  // the box closes; the pick list stays, without a chooser
    check([] {
        EXPECT_FALSE(onScreen(" No room for more files"));
        EXPECT_TRUE(onScreen(" F3 - New File "));
        EXPECT_EQ(helpContext, kHelpFileList);
    });
    keys({kEsc, kEsc, kEsc});
    EXPECT_EQ(run(), 0);
}

TEST_F(FullTable, CtrlEnterOnTheFiftyFirstFileSaysThereIsNoRoom) {
    keys({kEnter, kCtrlEnd, kCtrlEnter});
    check(expectNoRoomBox);
    key(kEnter);
    check([] {
        EXPECT_FALSE(onScreen(" No room for more files"));
        EXPECT_EQ(text(1, 4, 12), " T-MAIL.CTL");
    });
    keys({kEsc, kEsc});
    EXPECT_EQ(run(), 0);
}

TEST_F(FullTable, NewFileSaysThereIsNoRoom) {
    keys({kEsc, kDown, kEnter});
    check(expectNoRoomBox);
    key(kEnter);
    check([] { EXPECT_EQ(row(5, 15, 18), " New File         "); });
    key(kEsc);
    EXPECT_EQ(run(), 0);
}

// ---- 24 rows: every screen follows from screenRows --------------------------------

TEST_F(Scenario24, ThePickListStaysAboveTheKeyHelpLine) {
    std::vector<std::string> lines = scenario::kMainLines;
    for (int i = 1; i <= 26; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "INC%02d.CTL", i);
        writeLines(name, {"; included"});
        lines.push_back(std::string("include ") + name);
    }
    writeLines("T-MAIL.CTL", lines);
    check([] {
        // 18 rows from row 2 inside the frame of rows 1 and 21; the shadow on row 22.
        EXPECT_EQ(charAt(29, 1), kTopLeft);
        EXPECT_NE(row(2).find(" T-MAIL.CTL "), std::string::npos);
        EXPECT_NE(row(19).find(" INC14.CTL "), std::string::npos);
        EXPECT_EQ(charAt(29, 21), 0xC8);
        EXPECT_EQ(row(23), kPickListKeyHelp);
    });
    keys({kEsc});
    check([] {
        // The main menu: rows 3-17 whole, the key-help line free.
        EXPECT_EQ(charAt(14, 3), kTopLeft);
        EXPECT_EQ(row(4, 15, 18), " Edit Files       ");
        EXPECT_EQ(row(16, 15, 18), " Exit       Alt-X ");
        EXPECT_EQ(charAt(14, 17), 0xC8);
        EXPECT_EQ(row(23), kMainMenuKeyHelp);
    });
    key(kEsc);
    EXPECT_EQ(run(), 0);
}

// An absolute include line of 120 characters: the pick list shows the name's end
// behind "...", inside a window that stays on the 80 columns with its frame and
// title, and Esc leaves the main menu on the desktop as it was.
TEST_F(Scenario24, APickListWithANameOf120CharactersStaysOnTheScreen) {
    const std::string folders = "A-FOLDER-WITH-A-RATHER-LONG-NAME\\ANOTHER-FOLDER-INSIDE-IT\\";
    std::string deep = "C:\\FIDO\\" + folders;
    const std::string tail = "THE-FILE.CTL";
    deep += std::string(120 - deep.size() - tail.size() - 1, 'D') + "\\";
    const std::string name = deep + tail;
    ASSERT_EQ(name.size(), 120u);
    std::string hostPath = name.substr(std::string("C:\\FIDO\\").size());
    for (char& c : hostPath)
        if (c == '\\') c = '/';
    std::filesystem::create_directories((dir() / hostPath).parent_path());
    writeLines(hostPath, {"; deep down"});
    std::vector<std::string> lines = scenario::kMainLines;
    lines.push_back("include " + name);
    writeLines("T-MAIL.CTL", lines);

    // 75 characters fit: the window reaches from column 1 to 79 (1-based).
    const std::string shown = "..." + name.substr(name.size() - 72);
    check([shown] {
        ASSERT_EQ(fileCount, 5);
        // Five rows from row 9 inside the frame of rows 8 and 14 (0-based).
        EXPECT_EQ(charAt(0, 8), kTopLeft);
        EXPECT_EQ(charAt(78, 8), kTopRight);
        EXPECT_EQ(charAt(0, 14), 0xC8);
        EXPECT_EQ(charAt(78, 14), 0xBC);
        EXPECT_NE(row(8).find(" F3 - New File "), std::string::npos);
        for (int r = 9; r <= 13; ++r) {
            EXPECT_EQ(charAt(0, r), 0xBA) << "row " << r;
            EXPECT_EQ(charAt(78, r), 0xBA) << "row " << r;
        }
        EXPECT_EQ(row(9, 1, 77), " T-MAIL.CTL" + std::string(66, ' '));
        EXPECT_EQ(row(13, 1, 77), " " + shown + " ");
        EXPECT_EQ(row(23), kPickListKeyHelp);
    });
    key(kEsc);
    check([] {
        // The main menu whole, and nothing of the pick list left on the desktop.
        EXPECT_EQ(charAt(14, 3), kTopLeft);
        EXPECT_EQ(row(4, 15, 18), " Edit Files       ");
        EXPECT_EQ(row(5, 15, 18), " New File         ");
        EXPECT_EQ(row(16, 15, 18), " Exit       Alt-X ");
        EXPECT_EQ(charAt(14, 17), 0xC8);
        std::string desktop;
        for (int c = 0; c < 40; ++c) desktop += "░";
        for (int r = 1; r <= 22; ++r) EXPECT_EQ(row(r, 40, 40), desktop) << "row " << r;
    });
    keys({kEnter, kEnd, kEnter});  // Edit Files, and the long name
    check([name] {
        EXPECT_EQ(text(2, 1, 20), "; deep down") << "the long name opens its own file";
        EXPECT_EQ(row(1, 4, 74), " ..." + name.substr(name.size() - 69) + " ")
            << "the pane's title is cut the same way";
    });
    keys({kEsc, kEsc});  // the pane, then the main menu
    EXPECT_EQ(run(), 0);
}

TEST_F(Scenario24, TheSplitScreenShowsEveryRowAndKeepsTheKeyHelpLine) {
    keys({kEnter, kF3, kDown, kEnter});
    check([] {
        // The upper pane shows rows 2-10: all nine lines of T-MAIL.CTL.
        EXPECT_NE(row(2).find(";=== Addresses"), std::string::npos);
        EXPECT_NE(row(10).find("include ROUTE.CTL"), std::string::npos);
        EXPECT_EQ(charAt(0, 11), kSeparatorLeft);
        EXPECT_EQ(charAt(79, 11), kSeparatorRight);
        // The lower pane: rows 12-21, its title on its bottom frame row 22.
        EXPECT_NE(row(12).find("Init ATZ"), std::string::npos);
        EXPECT_EQ(row(22, 4, 11), " MODEM.CTL ");
        EXPECT_EQ(editorSession().panes.file[0]->y2() - editorSession().panes.file[0]->y1() + 1, 9);
        EXPECT_EQ(editorSession().panes.file[1]->y2() - editorSession().panes.file[1]->y1() + 1,
                  10);
        EXPECT_EQ(row(23), kEditorKeyHelp);
    });
    keys({kEsc, kEsc, kEsc, kEsc});
    EXPECT_EQ(run(), 0);
}

}  // namespace

namespace {

using namespace keys;

TEST_F(PickList, TheLongestNameShowsWholeWithABlankOnEitherSide) {
    writeLines("A-RATHER-LONG-NAME.CTL", {"x"});
    std::vector<std::string> lines = scenario::kMainLines;
    lines.push_back("include A-RATHER-LONG-NAME.CTL");
    writeLines("T-MAIL.CTL", lines);
    check([] {
        // 22 characters: columns 27-53 from frame to frame (1-based), five rows.
        EXPECT_EQ(charAt(26, 8), kTopLeft);
        EXPECT_EQ(charAt(52, 8), kTopRight);
        EXPECT_EQ(row(13, 27, 24), " A-RATHER-LONG-NAME.CTL ");
    });
    keys({kEsc, kEsc});
    EXPECT_EQ(run(), 0);
}

}  // namespace

namespace {

using namespace keys;

class Scenario50 : public Scenario {
  protected:
    Scenario50() : Scenario(50) {}
};

TEST_F(Scenario50, FiftyRowsSplitIntoTwentyTwoAndTwentyThree) {
    keys({kEnter, kF3, kDown, kEnter});
    check([] {
        EXPECT_EQ(editorSession().panes.file[0]->y2() - editorSession().panes.file[0]->y1() + 1,
                  22);
        EXPECT_EQ(editorSession().panes.file[1]->y2() - editorSession().panes.file[1]->y1() + 1,
                  23);
        EXPECT_EQ(charAt(0, 24), 0xCC);  // the separator on row 50 - 25 - 1
        EXPECT_EQ(row(48, 4, 11), " MODEM.CTL ");
        EXPECT_EQ(row(49), kEditorKeyHelp);
    });
    key(kEsc);
    check([] { EXPECT_EQ(editorSession().panes.file[0]->y2(), 46); });  // the full height again
    keys({kEsc, kEsc});
    EXPECT_EQ(run(), 0);
}

}  // namespace
