/*
 * Tests the help window that the F1 key binding opens from inside any key read, and the about box.
 * The fixture binds and enables F1 to showHelp, so any readKey call can open the page for the
 * current helpContext. Each test queues keys and step callbacks on the headless model m(); a step
 * runs when the reader next waits, so it sees the screen while the window is up. The tests check
 * page text, attributes, frame geometry per context, that keys and other bindings keep working
 * inside help, that closing puts the screen back, and that a closing click is not passed on.
 */
#include "widgets/help_window.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "headless_fixture.h"
#include "screen/colour_scheme.h"
#include "screen/key_reader.h"
#include "test_case.h"
#include "widget_test_support.h"
#include "widgets/about_box.h"
#include "widgets/help_context.h"
#include "widgets/help_pages.h"
#include "widgets/menu_list.h"
#include "widgets/status_line.h"

namespace widgets {

using screen::addKeyBinding;
using screen::enableKeyBinding;
using screen::readKey;
using screen::setWindow;

namespace {
// Counts calls of the F10 binding one test installs; the fixture sets it back to zero so each test
// starts from nothing.
int shellRuns = 0;
void countShell() {
    ++shellRuns;
}
}  // namespace

class HelpWindowTest : public HeadlessTest {
  protected:
    // Runs before every test: a fresh status line, then F1 bound and enabled as an extended key
    // (its scan code under the extended-key prefix), so help can open from any read.
    HelpWindowTest() {
        resetStatusLine();
        addKeyBinding(keys::kCharExtended, keys::scanOf(keys::kF1), showHelp);
        enableKeyBinding(keys::kCharExtended, keys::scanOf(keys::kF1));
        shellRuns = 0;
    }
    // Reads keys, as any list or field does, until Esc reaches the reader.
    static void readUntilEsc() {
        // Keys read here go through the key bindings, so an F1 in the script opens help from
        // inside this loop; the loop ends only when readKey hands Esc back, which an Esc that
        // closes help does not do.
        while (readKey() != keys::kCharEsc) {
        }
    }
};

TEST_F(HelpWindowTest, EditorPageAsText) {
    // Selects the page F1 shows; fillPattern gives every cell known content so the restore can be
    // checked cell by cell.
    helpContext = kHelpEditor;
    fillPattern();
    const std::string before = snapshot();
    std::string shown;
    uint8_t lineAttr = 0, frameAttr = 0, shadowAttr = 0;
    bool belowShadow = false;
    // F1 opens help inside readUntilEsc below; the following step runs at the window's first wait
    // for a key.
    m().key(keys::kF1);
    m().step([&] {
        // The window spans columns 0-78 and rows 1-20, frame included.
        shown = screenText(0, 1, 78, 20);
        // Below the shadow the screen is as it was: the window is as tall as its lines.
        const size_t rowBytes = screen::screenColumns * 2;
        // Compares the tail of the screen from row 22 on, each cell being a character and an
        // attribute byte; with 80 columns a row is 160 bytes and the tail starts at byte 3520.
        belowShadow = snapshot().substr(22 * rowBytes) == before.substr(22 * rowBytes);
        // Samples three attributes: a cell of a page line, the left frame on row 2, and row 21
        // just under the bottom frame, where the shadow falls.
        lineAttr = attrAt(5, 10);
        frameAttr = attrAt(0, 2);
        shadowAttr = attrAt(10, 21);
    });
    m().key(keys::kF1);  // F1 inside help closes it
    std::string afterClose;
    // Taken at the next wait, after help has closed but while the reader still runs.
    m().step([&] { afterClose = snapshot(); });
    // This Esc is returned to readUntilEsc and ends it; every expectation is checked after the
    // script has run.
    m().key(keys::kEsc);
    readUntilEsc();
    EXPECT_EQ(shown,
              "╔═══════════════════════════════════ Help ════════════════════════════════════╗\n"
              "║ F1             This Help         │   F3             Edit Second File        ║\n"
              "║ ↑              Bar Up            │   F4             Mark Block              ║\n"
              "║ ↓              Bar Down          │   Alt-F4         Copy to Clipboard       ║\n"
              "║ Shift ↑        Prev. Active Line │   Shift-F4       Paste from Clipboard    ║\n"
              "║ Shift ↓        Next. Active Line │   F5             Go To Line              ║\n"
              "║ PgDn           Page Down         │   F6             Get Scan Code           ║\n"
              "║ PgUp           Page Up           │   F7             Search                  ║\n"
              "║ Ctrl-PgDn      Next. Section     │   Shift-F7       Continue Search         ║\n"
              "║ Ctrl-PgUp      Prev. Section     │   F8             Cynchronize Position    ║\n"
              "║ Ins            Insert Line       │                  in Two Files            ║\n"
              "║ Ctrl-Ins       Insert Empty Line │   Alt-F8         Auto Cynchronize on/off ║\n"
              "║ Del            Delete Line       │   Ctrl-F8        Rem Line Cynchr. on/off ║\n"
              "║ Space          Active/Unactive   │   Enter          Edit Line               ║\n"
              "║ Ctrl-Home      First Line        │   Ctrl-Enter     Edit Include File       ║\n"
              "║ Ctrl-End       Last Line         │   Shift-F10      Dos Shell with Save     ║\n"
              "║ Home           Top Screen        │   Alt-X          Fast Exit with Save     ║\n"
              "║ End            Bottom Screen     │   Esc            End of editing          ║\n"
              "║ Ctrl-Z/Alt-BkSp Undo Change      │   Ctrl-Y         Redo Change             ║\n"
              "╚═════════════════════════════════════════════════════════════════════════════╝\n");
    EXPECT_EQ(lineAttr, 0x2E);
    EXPECT_EQ(frameAttr, 0x2E);
    EXPECT_EQ(shadowAttr, 0x08);
    EXPECT_TRUE(belowShadow);
    EXPECT_EQ(afterClose, before) << "the screen under the window is back";
}

// The editor's page: each text once, whatever keys share it, and the keys added
// since the original's 17 lines two to a line.
TEST(HelpPagesTest, TheEditorPageGivesEachTextOnceInTheFewestLines) {
    // Page lines are raw strings with the bar character between the halves; the right half begins
    // four past the bar, after the bar and three blanks.
    const HelpPage& page = helpPages[kHelpEditor];
    std::vector<std::string> texts;
    int entries = 0;
    for (int i = 0; i < page.count; ++i) {
        const std::string line = page.lines[i];
        const size_t bar = line.find('\xB3');
        // Every line must have its bar at index 33, so both halves line up in the window.
        ASSERT_EQ(bar, 33u) << "line " << i << ": " << line;
        // Each half: a key label in its column (or a longer one and a blank), its text.
        const std::string right = line.size() > bar + 4 ? line.substr(bar + 4) : "";
        for (const std::string& half : {line.substr(0, bar), right}) {
            if (half.find_first_not_of(' ') == std::string::npos) continue;
            // Text starts at column 15 of a half, or after the first blank when the label is
            // longer: "F1             This Help" gives max(15, 3) = 15, while "Ctrl-Z/Alt-BkSp
            // Undo Change" has its first blank at 15 and gives 16.
            const size_t textAt = std::max<size_t>(15, half.find(' ') + 1);
            std::string text = half.substr(std::min(textAt, half.size()));
            // Trailing blanks are dropped so the duplicate check compares texts alone.
            text.erase(text.find_last_not_of(' ') + 1);
            if (half[0] == ' ') continue;  // the second line of "Cynchronize Position"
            // Each counted entry must be a text not seen before on the page, on either side.
            ++entries;
            EXPECT_EQ(std::count(texts.begin(), texts.end(), text), 0)
                << "\"" << text << "\" twice";
            texts.push_back(text);
        }
    }
    const int added = entries - 33;  // the original's entries: 17 left, 16 right
    EXPECT_GE(added, 2) << "undo and redo";
    // Two added entries share one line, so the line count is 17 plus the added entries rounded up
    // to pairs: the page above has 18 left and 17 right entries, 35 in all, so added is 2 and the
    // count is 17 + 3 / 2 = 18.
    EXPECT_EQ(page.count, 17 + (added + 1) / 2);
}

TEST_F(HelpWindowTest, F1WorksAgainAfterHelpClosedAndOtherBindingsRunInside) {
    // F10 gets a binding too, to show that a binding other than F1 still runs while help is open.
    addKeyBinding(keys::kCharExtended, keys::scanOf(keys::kF10), countShell);
    enableKeyBinding(keys::kCharExtended, keys::scanOf(keys::kF10));
    helpContext = kHelpFileList;
    // The file list page: 11 lines of width 26, frame on columns 24-56, rows 6-18.
    std::string corner, lastLine, afterShell;
    m().key(keys::kF1);
    m().step([&] {
        // The frame's top-left corner at column 23, row 5, and the last page line on row 16.
        corner = screenText(23, 5, 23, 5);
        lastLine = screenText(25, 16, 44, 16);
    });
    // F10 is read inside the help window; countShell runs and the window is still up at the next
    // wait.
    m().key(keys::kF10);
    m().step([&] { afterShell = screenText(23, 5, 23, 5); });
    m().key(keys::kEsc);  // closes help; the reader goes on waiting
    int opened = 0;
    m().key(keys::kF1);  // opens it again: F1 is enabled once more
    // Stores 1 if the frame's corner code is back in the same cell, that is, help opened a second
    // time.
    m().step([&] { opened = charAt(23, 5) == 0xC9; });
    // These last keys end help and then the reader; scriptEmpty below proves none was left unread.
    m().text("q");
    m().key(keys::kEsc);
    readUntilEsc();
    EXPECT_EQ(corner, "╔\n");
    EXPECT_EQ(lastLine, "Esc       Main Menu \n");
    EXPECT_EQ(shellRuns, 1);
    EXPECT_EQ(afterShell, "╔\n") << "help stays open after the shell returns";
    EXPECT_EQ(opened, 1);
    EXPECT_TRUE(m().scriptEmpty());
}

TEST_F(HelpWindowTest, ClickThatClosesHelpDoesNotReachTheListBelow) {
    // Three five-byte records, four letters and a terminator, in a window at screen columns 10-13
    // and rows 5-7 (0-based), so "bbbb" is on row 6.
    static const char items[][5] = {"aaaa", "bbbb", "cccc"};
    setWindow(11, 6, 14, 8);
    RecordList list(1, 1, 4, 3, items, 5, 3);
    m().key(keys::kF1);
    m().click(11, 6);  // over item "bbbb", inside the help window
    m().release();
    m().key(keys::kEsc);
    // F1 is read by the list's own key read, so help opens inside run; had the click reached the
    // list, run would return 2 for "bbbb", but it sees only the Esc and returns 0.
    EXPECT_EQ(list.run(0), 0);
    EXPECT_TRUE(m().scriptEmpty());
}

// F1 in every context on 80 x 25: the page's window centred where it belongs, every
// line inside the frame, a line of the page where it shows, and the screen back
// whole when the window closes. Contexts that share a page show the same window.
TEST_F(HelpWindowTest, EveryContextShowsItsPageInsideItsFrame) {
    // One row per context: the frame's corners and one line expected to show inside it.
    struct Case {
        HelpContext context;
        int left, top, right, bottom;  // the frame, 0-based
        int row;                       // where `line` shows, two cells right of the frame
        const char* line;
    };
    const Case cases[] = {
        {kHelpMainMenu, 0, 6, 78, 16, 14,
         "  Min Section - Minimum number of sections appears in case when menu working"},
        {kHelpMinSection, 23, 6, 55, 16, 8, "←         Cursor Left"},
        {kHelpFileList, 23, 5, 55, 17, 12, "F3        Edit New File"},
        {kHelpAbout, 23, 8, 55, 14, 12, "Esc       Main Menu"},
        {kHelpColourSlots, 23, 6, 55, 16, 12, "Enter     Select"},
        {kHelpColourSamples, 23, 6, 55, 16, 12, "Enter     Select"},
        {kHelpGoldEdPath, 23, 6, 55, 16, 8, "←         Cursor Left"},
        {kHelpEditor, 0, 1, 78, 20, 18,
         "End            Bottom Screen     │   Esc            End of editing"},
        {kHelpSectionMenu, 23, 6, 55, 16, 12, "Enter     Edit Section"},
        {kHelpLineEdit, 23, 6, 55, 16, 8, "←         Cursor Left"},
        {kHelpShellChooser, 23, 6, 55, 16, 12, "Enter     Select File"},
        {kHelpFileChooser, 23, 6, 55, 16, 12, "Enter     Select File"},
        {kHelpFindings, 23, 6, 55, 16, 12, "Enter     Go to the Line"},
        {kHelpFileQuestion, 23, 8, 55, 14, 12, "D         Show the Changes"},
        {kHelpChanges, 21, 6, 57, 16, 15, "Esc       Back to the Question"},
    };
    // Ties the table to the enum, so a context without a case stops the test.
    ASSERT_EQ(std::size(cases), static_cast<size_t>(kHelpContexts)) << "a context left out";
    std::string window[kHelpContexts];
    for (const Case& c : cases) {
        // Every failure inside the loop then names its context.
        SCOPED_TRACE(::testing::Message() << "context " << int{c.context});
        helpContext = c.context;
        fillPattern();
        const std::string before = snapshot();
        std::string shown, afterClose;
        m().key(keys::kF1);
        m().step([&] {
            // The four corners, the " Help " title on the top row and the side codes on every row
            // between show where the window is and that no line overwrote the frame.
            EXPECT_EQ(charAt(c.left, c.top), 0xC9);
            EXPECT_EQ(charAt(c.right, c.top), 0xBB);
            EXPECT_EQ(charAt(c.left, c.bottom), 0xC8);
            EXPECT_EQ(charAt(c.right, c.bottom), 0xBC);
            EXPECT_NE(row(c.top, c.left, c.right - c.left + 1).find(" Help "), std::string::npos);
            for (int r = c.top + 1; r < c.bottom; ++r) {
                EXPECT_EQ(charAt(c.left, r), 0xBA) << "row " << r;
                EXPECT_EQ(charAt(c.right, r), 0xBA)
                    << "row " << r << ": a line runs over the frame";
            }
            // Reads from two cells right of the frame up to the cell before the right frame, right
            // - left - 2 cells: for the editor page 76 cells, columns 2-77.
            std::string text = row(c.row, c.left + 2, c.right - c.left - 2);
            while (!text.empty() && text.back() == ' ') text.pop_back();
            EXPECT_EQ(text, c.line);
            // Kept per context for the comparisons after the loop.
            window[c.context] = screenText(c.left, c.top, c.right, c.bottom);
        });
        m().key(keys::kEsc);  // closes the window
        m().step([&] { afterClose = snapshot(); });
        // The second Esc is returned to readUntilEsc and ends the run for this case.
        m().key(keys::kEsc);
        readUntilEsc();
        EXPECT_EQ(afterClose, before) << "the screen under the window is back";
    }
    // Contexts that share a page must give identical windows; the section menu has the same frame
    // as the shell chooser but a page of its own.
    EXPECT_EQ(window[kHelpGoldEdPath], window[kHelpMinSection]);
    EXPECT_EQ(window[kHelpLineEdit], window[kHelpMinSection]);
    EXPECT_EQ(window[kHelpColourSamples], window[kHelpColourSlots]);
    EXPECT_EQ(window[kHelpFileChooser], window[kHelpShellChooser]);
    EXPECT_NE(window[kHelpSectionMenu], window[kHelpShellChooser]);
}

TEST_F(HelpWindowTest, AboutBox) {
    // The about box is called directly here, not through F1; the step is queued first so it runs
    // at the box's first wait.
    helpContext = kHelpMainMenu;
    fillPattern();
    const std::string before = snapshot();
    std::string shown;
    uint8_t frameAttr = 0, textAttr = 0;
    int context = -1;
    m().step([&] {
        // Captures the box's text area, two attributes, and helpContext, which the box has
        // switched to its own context while it shows.
        shown = screenText(15, 6, 63, 16);
        frameAttr = attrAt(14, 5);
        textAttr = attrAt(20, 8);
        context = helpContext;
    });
    m().key(keys::kDown);  // an extended key closes it, both halves consumed
    m().text("z");
    showAbout();
    // Only the extended key is used up by closing the box; the typed z is left for the next read.
    EXPECT_EQ(readKey(), 'z');
    EXPECT_EQ(shown,
              "                                                 \n"
              "                                                 \n"
              "                   MORVANTE                      \n"
              "                                                 \n"
              "                  Version 2.0                    \n"
              "                                                 \n"
              "                                                 \n"
              "         Written by the MORVANTE team            \n"
              "                                                 \n"
              "    Contact: MORVANTE project issue tracker      \n"
              "                                                 \n");
    EXPECT_EQ(frameAttr, 0x71) << "frame and fill in Tools Text";
    EXPECT_EQ(textAttr, 0x70) << "text in Tools Border";
    EXPECT_EQ(context, kHelpAbout);
    // The box put back every cell fillPattern wrote.
    EXPECT_EQ(snapshot(), before);
}

}  // namespace widgets
