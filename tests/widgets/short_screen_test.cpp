// The screens of the widgets on a terminal of 24 rows, one fewer than the PC's:
// every window stays whole, its shadow included, above the key-help line on the
// last row, which nothing covers. Title and status line on row 0 in every snapshot.
#include <gtest/gtest.h>

#include <string>

#include "headless_fixture.h"
#include "screen/colour_scheme.h"
#include "screen/text_writers.h"
#include "test_support.h"
#include "widget_test_support.h"
#include "widgets/about_box.h"
#include "widgets/desktop.h"
#include "widgets/help_context.h"
#include "widgets/help_window.h"
#include "widgets/status_line.h"

namespace widgets {

using screen::showErrorBox;

// Attributes in the default colours: desktop (.), Bottom String and Tools Border
// (k, the same 70h), Tools Text (t), Help (h), shadow (s).
namespace {

// Row 0 in every snapshot: the status part shows the fixture's 600k of free memory, Ovr and its
// start time.
const std::string kTitleRow =
    " MORVANTE Version 2.0                      │ 600k Free │ Ovr │ 13.12.26 │ 14:30 \n";
// The key-help line of the editor context, which the fixture selects; it fills all 80 columns.
const std::string kKeyHelpRow =
    " F1-Help F3-New F4-Block F5-Goto F6-Scan Code F7-Search F8-Cynchronize Two Files\n";
// The key-help line in the attribute map: all of it in Bottom String.
const std::string kKeyHelpColours = std::string(80, 'k') + "\n";

// Concatenates `count` copies of `row`; every row passed in already ends with its newline.
std::string repeatedRow(const std::string& row, int count) {
    std::string rows;
    for (int i = 0; i < count; ++i) rows += row;
    return rows;
}
// Whole rows of the light-shade desktop, and of the desktop's attribute.
std::string desktopRows(int count) {
    std::string row;
    // Built by appending, since each shade character is several bytes in the UTF-8 text that
    // screenText returns.
    for (int i = 0; i < 80; ++i) row += "░";
    return repeatedRow(row + "\n", count);
}
std::string plainRows(int count) {
    return repeatedRow(std::string(80, '.') + "\n", count);
}

// The screen text and the attribute map taken at one moment, while the widget is still showing.
struct Snapshot {
    std::string text, colours;
};

}  // namespace

class ShortScreenTest : public HeadlessTest {
  protected:
    // A 24-row terminal, then what every screen starts with: status state reset, desktop filled,
    // title drawn, and the status part and key help drawn for the editor context.
    ShortScreenTest() : HeadlessTest(24) {
        resetStatusLine();
        m().freeMemoryBytes = 600 * 1024;
        m().startTime = {2026, 12, 13, 14, 30, 0};
        fillDesktop();
        drawTitleLine();
        helpContext = kHelpEditor;  // the longest key-help line
        refreshStatus();
    }
    // Rows 0 to 23, the whole of the short terminal.
    static std::string wholeScreen() { return screenText(0, 0, 79, 23); }
    // The attributes from row `top` down to the key-help line.
    static std::string coloursFrom(int top) {
        // Only rows `top` to 23 are mapped, so each test compares the rows where the window's
        // bottom and its shadow meet the desktop and the key-help line.
        return attributeMap(0, top, 79, 23,
                            {{0x13, '.'}, {0x70, 'k'}, {0x71, 't'}, {0x2E, 'h'}, {0x08, 's'}});
    }
    // The whole screen, and the attributes from row `colourTop` down, while `show`
    // waits for its key; Esc then closes what it showed.
    template <typename Show>
    Snapshot shownBy(int colourTop, Show show) {
        Snapshot shot;
        // The step and the Esc key are queued before show() is called, because show() returns only
        // after its key; the step runs while it waits, so the snapshot holds the window still
        // open.
        m().step([&] {
            shot.text = wholeScreen();
            shot.colours = coloursFrom(colourTop);
        });
        m().key(keys::kEsc);
        show();
        return shot;
    }
};

// The editor's page is the longest: 18 lines, rows 1-20 with the shadow on 21.
TEST_F(ShortScreenTest, HelpWindowWithTheEditorPage) {
    // Colours from row 19: window rows 19 and 20, the shadow row 21 starting two columns in,
    // desktop row 22, key help on 23. The frame plus 18 lines is 20 rows, 1 to 20, so only row 22
    // is left between shadow and key help.
    const Snapshot shot = shownBy(19, [] { showHelp(); });
    // Shadow cells change only the attribute, so row 21 reads as desktop in the text and as s in
    // the colours.
    EXPECT_EQ(
        shot.text,
        kTitleRow +
            "╔═══════════════════════════════════ Help ════════════════════════════════════╗░\n"
            "║ F1             This Help         │   F3             Edit Second File        ║░\n"
            "║ ↑              Bar Up            │   F4             Mark Block              ║░\n"
            "║ ↓              Bar Down          │   Alt-F4         Copy to Clipboard       ║░\n"
            "║ Shift ↑        Prev. Active Line │   Shift-F4       Paste from Clipboard    ║░\n"
            "║ Shift ↓        Next. Active Line │   F5             Go To Line              ║░\n"
            "║ PgDn           Page Down         │   F6             Get Scan Code           ║░\n"
            "║ PgUp           Page Up           │   F7             Search                  ║░\n"
            "║ Ctrl-PgDn      Next. Section     │   Shift-F7       Continue Search         ║░\n"
            "║ Ctrl-PgUp      Prev. Section     │   F8             Cynchronize Position    ║░\n"
            "║ Ins            Insert Line       │                  in Two Files            ║░\n"
            "║ Ctrl-Ins       Insert Empty Line │   Alt-F8         Auto Cynchronize on/off ║░\n"
            "║ Del            Delete Line       │   Ctrl-F8        Rem Line Cynchr. on/off ║░\n"
            "║ Space          Active/Unactive   │   Enter          Edit Line               ║░\n"
            "║ Ctrl-Home      First Line        │   Ctrl-Enter     Edit Include File       ║░\n"
            "║ Ctrl-End       Last Line         │   Shift-F10      Dos Shell with Save     ║░\n"
            "║ Home           Top Screen        │   Alt-X          Fast Exit with Save     ║░\n"
            "║ End            Bottom Screen     │   Esc            End of editing          ║░\n"
            "║ Ctrl-Z/Alt-BkSp Undo Change      │   Ctrl-Y         Redo Change             ║░\n"
            "╚═════════════════════════════════════════════════════════════════════════════╝░\n" +
            desktopRows(2) + kKeyHelpRow);
    EXPECT_EQ(shot.colours,
              "hhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhh.\n"
              "hhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhh.\n"
              "..sssssssssssssssssssssssssssssssssssssssssssssssssssssssssssssssssssssssssssss.\n" +
                  plainRows(1) + kKeyHelpColours);
}

TEST_F(ShortScreenTest, AboutBox) {
    // The box takes rows 5 to 17 and columns 14 to 64, with its bottom border in Tools Text; the
    // shadow shows as the two columns 65 and 66 on row 17 and as row 18 from column 16 to 66,
    // leaving rows 19 to 22 plain desktop.
    const Snapshot shot = shownBy(17, [] { showAbout(); });
    EXPECT_EQ(
        shot.text,
        kTitleRow + desktopRows(4) +
            "░░░░░░░░░░░░░░╔═════════════════════════════════════════════════╗░░░░░░░░░░░░░░░\n"
            "░░░░░░░░░░░░░░║                                                 ║░░░░░░░░░░░░░░░\n"
            "░░░░░░░░░░░░░░║                                                 ║░░░░░░░░░░░░░░░\n"
            "░░░░░░░░░░░░░░║                   MORVANTE                      ║░░░░░░░░░░░░░░░\n"
            "░░░░░░░░░░░░░░║                                                 ║░░░░░░░░░░░░░░░\n"
            "░░░░░░░░░░░░░░║                  Version 2.0                    ║░░░░░░░░░░░░░░░\n"
            "░░░░░░░░░░░░░░║                                                 ║░░░░░░░░░░░░░░░\n"
            "░░░░░░░░░░░░░░║                                                 ║░░░░░░░░░░░░░░░\n"
            "░░░░░░░░░░░░░░║         Written by the MORVANTE team            ║░░░░░░░░░░░░░░░\n"
            "░░░░░░░░░░░░░░║                                                 ║░░░░░░░░░░░░░░░\n"
            "░░░░░░░░░░░░░░║    Contact: MORVANTE project issue tracker      ║░░░░░░░░░░░░░░░\n"
            "░░░░░░░░░░░░░░║                                                 ║░░░░░░░░░░░░░░░\n"
            "░░░░░░░░░░░░░░╚═════════════════════════════════════════════════╝░░░░░░░░░░░░░░░\n" +
            desktopRows(5) + kKeyHelpRow);
    EXPECT_EQ(shot.colours,
              "..............tttttttttttttttttttttttttttttttttttttttttttttttttttss.............\n"
              "................sssssssssssssssssssssssssssssssssssssssssssssssssss.............\n" +
                  plainRows(4) + kKeyHelpColours);
}

TEST_F(ShortScreenTest, MessageBox) {
    // The 22-character message is the only part in Tools Text; the padding after it, columns 47 to
    // 54, keeps the border's attribute. The window spans columns 24 to 54, its shadow columns 55
    // and 56 and row 12 from column 26.
    const Snapshot shot = shownBy(9, [] { showErrorBox(" No room for the file "); });
    EXPECT_EQ(
        shot.text,
        kTitleRow + desktopRows(8) +
            "░░░░░░░░░░░░░░░░░░░░░░░░╔═════════════════════════════╗░░░░░░░░░░░░░░░░░░░░░░░░░\n"
            "░░░░░░░░░░░░░░░░░░░░░░░░║ No room for the file        ║░░░░░░░░░░░░░░░░░░░░░░░░░\n"
            "░░░░░░░░░░░░░░░░░░░░░░░░╚═════════════════════════════╝░░░░░░░░░░░░░░░░░░░░░░░░░\n" +
            desktopRows(11) + kKeyHelpRow);
    EXPECT_EQ(shot.colours,
              "........................kkkkkkkkkkkkkkkkkkkkkkkkkkkkkkk.........................\n"
              "........................kttttttttttttttttttttttkkkkkkkkss.......................\n"
              "........................kkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkss.......................\n"
              "..........................sssssssssssssssssssssssssssssss.......................\n" +
                  plainRows(10) + kKeyHelpColours);
}

}  // namespace widgets
