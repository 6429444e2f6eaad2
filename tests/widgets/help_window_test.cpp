#include "widgets/help_window.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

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

namespace {
int shellRuns = 0;
void countShell() {
    ++shellRuns;
}
}  // namespace

class HelpWindowTest : public HeadlessTest {
  protected:
    HelpWindowTest() {
        resetStatusLine();
        addKeyBinding(keys::kCharExtended, keys::scanOf(keys::kF1), showHelp);
        enableKeyBinding(keys::kCharExtended, keys::scanOf(keys::kF1));
        shellRuns = 0;
    }
    // Reads keys, as any list or field does, until Esc reaches the reader.
    static void readUntilEsc() {
        while (readKey() != keys::kCharEsc) {
        }
    }
};

TEST_F(HelpWindowTest, EditorPageAsText) {
    helpContext = kHelpEditor;
    fillPattern();
    const std::string before = snapshot();
    std::string shown;
    uint8_t lineAttr = 0, frameAttr = 0, shadowAttr = 0;
    m().key(keys::kF1);
    m().step([&] {
        shown = screenText(0, 1, 78, 21);
        lineAttr = attrAt(5, 10);
        frameAttr = attrAt(0, 2);
        shadowAttr = attrAt(10, 22);
    });
    m().key(keys::kF1);  // F1 inside help closes it
    std::string afterClose;
    m().step([&] { afterClose = snapshot(); });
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
              "║ Ctrl-Z         Undo Change       │   Ctrl-Y         Redo Change             ║\n"
              "║ Alt-BkSp       Undo Change       │                                          ║\n"
              "╚═════════════════════════════════════════════════════════════════════════════╝\n");
    EXPECT_EQ(lineAttr, 0x2E);
    EXPECT_EQ(frameAttr, 0x2E);
    EXPECT_EQ(shadowAttr, 0x08);
    EXPECT_EQ(afterClose, before) << "the screen under the window is back";
}

TEST_F(HelpWindowTest, F1WorksAgainAfterHelpClosedAndOtherBindingsRunInside) {
    addKeyBinding(keys::kCharExtended, keys::scanOf(keys::kF10), countShell);
    enableKeyBinding(keys::kCharExtended, keys::scanOf(keys::kF10));
    helpContext = kHelpFileList;
    // The file list page: 10 lines of width 26, frame on columns 24-56, rows 6-18.
    std::string corner, lastLine, afterShell;
    m().key(keys::kF1);
    m().step([&] {
        corner = screenText(23, 5, 23, 5);
        lastLine = screenText(25, 15, 44, 15);
    });
    m().key(keys::kF10);
    m().step([&] { afterShell = screenText(23, 5, 23, 5); });
    m().key(keys::kEsc);  // closes help; the reader goes on waiting
    int opened = 0;
    m().key(keys::kF1);  // opens it again: F1 is enabled once more
    m().step([&] { opened = charAt(23, 5) == 0xC9; });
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
    static const char items[][5] = {"aaaa", "bbbb", "cccc"};
    setWindow(11, 6, 14, 8);
    RecordList list(1, 1, 4, 3, items, 5, 3);
    m().key(keys::kF1);
    m().click(11, 6);  // over item "bbbb", inside the help window
    m().release();
    m().key(keys::kEsc);
    EXPECT_EQ(list.run(0), 0);
    EXPECT_TRUE(m().scriptEmpty());
}

TEST_F(HelpWindowTest, EveryPageHasItsSizeAndFitsItsWindow) {
    const TestCase<int, std::pair<int, int>> sizes[] = {
        {0, {8, 72}}, {1, {9, 26}},  {2, {10, 26}}, {3, {4, 26}}, {4, {9, 26}},  {5, {9, 26}},
        {6, {9, 26}}, {7, {19, 72}}, {8, {9, 26}},  {9, {9, 26}}, {10, {9, 26}}, {11, {9, 26}},
    };
    for (const auto& c : sizes) {
        const HelpPage& page = helpPages[c.in];
        EXPECT_EQ(page.count, c.out.first) << "context " << c.in;
        EXPECT_EQ(page.width, c.out.second) << "context " << c.in;
        // Interior columns: the frame spans w/2*2 + 7; lines start in its second column.
        const size_t room = page.width / 2 * 2 + 7 - 2 - 1;
        for (int i = 0; i < page.count; ++i)
            EXPECT_LE(std::strlen(page.lines[i]), room) << "context " << c.in << " line " << i;
    }
    EXPECT_EQ(helpPages[4].lines, helpPages[5].lines);
    EXPECT_EQ(helpPages[1].lines, helpPages[9].lines);
    EXPECT_EQ(helpPages[10].lines, helpPages[11].lines);
    EXPECT_STREQ(helpPages[8].lines[5], "Enter     Edit Section");
    EXPECT_STREQ(helpPages[10].lines[5], "Enter     Select File");
    EXPECT_STREQ(helpPages[1].lines[1], "\x1B         Cursor Left");
    EXPECT_STREQ(helpPages[0].lines[0],
                 "        F1        This Help         \xB3     Home      Firsl Line");
    EXPECT_EQ(std::string(helpPages[0].lines[4]), std::string(75, '\xC4'));
    EXPECT_STREQ(helpPages[0].lines[7],
                 "  Min Section - Minimum number of sections appears in case when menu working");
}

TEST_F(HelpWindowTest, AboutBox) {
    helpContext = kHelpMainMenu;
    fillPattern();
    const std::string before = snapshot();
    std::string shown;
    uint8_t frameAttr = 0, textAttr = 0;
    int context = -1;
    m().step([&] {
        shown = screenText(15, 6, 63, 16);
        frameAttr = attrAt(14, 5);
        textAttr = attrAt(20, 8);
        context = helpContext;
    });
    m().key(keys::kDown);  // an extended key closes it, both halves consumed
    m().text("z");
    showAbout();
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
    EXPECT_EQ(snapshot(), before);
}
