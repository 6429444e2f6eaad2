// The screens of the end's questions and boxes, whole, text and colours: the question
// over whatever screen the end began in. They pin how the end looks however it is
// reached: Alt-X inside the editor, inside a line being edited, inside a help
// window, or Exit in the main menu.
#include <map>
#include <string>
#include <vector>

#include "scenario.h"
#include "test_support.h"

namespace {

using namespace keys;

// The whole screen's text, one line per row.
std::string screenSnapshot() {
    // Covers every cell from the top-left corner to the last row and column, so each row comes
    // back at full width with its trailing blanks, as the padded lines of the expected literals
    // below show.
    return screenText(0, 0, screen::screenColumns - 1, screen::screenRows - 1);
}

// The whole screen's colours: a letter per cell, the letters named in order of first
// appearance, and a first line that says which attribute each letter is.
std::string colourGrid() {
    // Top and bottom name the same rectangle for the scan and for the attributeMap call, so every
    // attribute the map meets has already been given a letter.
    const int top = 0;
    const int bottom = screen::screenRows - 1;
    // Each attribute gets its letter the first time the scan meets it, so the cell at row 0,
    // column 0 is always 'a', and a colour first seen further down gets a later letter.
    std::map<screen::Attribute, char> letters;
    std::string legend;
    // Rows outer, columns inner: letters follow reading order, so one attribute that changes near
    // the top renames every later letter. The line-edit case below shows this: its bar row keeps
    // 'd' and the box moves on to 'f'.
    for (int r = top; r <= bottom; ++r) {
        for (int c = 0; c < screen::screenColumns; ++c) {
            const screen::Attribute a = screen::cellAt(r, c).attribute;
            // Already lettered: the legend names each attribute only once.
            if (letters.count(a)) continue;
            // The letter is 'a' plus the number of attributes seen so far, so the first is 'a' and
            // the fourth 'd'. Past 26 distinct attributes the letters run on into the characters
            // after 'z'.
            const char letter = static_cast<char>('a' + letters.size());
            letters[a] = letter;
            // The legend is letter=name pairs separated by single blanks, with none before the
            // first, e.g. "a=70h b=1Eh". That is why every expected grid opens with such a line.
            legend += std::string(legend.empty() ? "" : " ") + letter + "=" + byteName(a);
        }
    }
    // The legend line, one line end, then the same rectangle drawn cell by cell with the letters
    // chosen above.
    return legend + "\n" + attributeMap(0, top, screen::screenColumns - 1, bottom, letters);
}

// The first row that holds the text, or -1.
int rowOf(const std::string& needle) {
    // Scans top down and matches a substring anywhere in a row, so a pin can name only part of a
    // box's text, as the error box's pin does.
    for (int r = 0; r < screen::screenRows; ++r)
        if (screenRowText(r).find(needle) != std::string::npos) return r;
    // Nothing found: pin's assertion turns this into a failure that prints the whole screen.
    return -1;
}

// One screen to pin: seen when the script reaches it, with the box that holds
// `boxText`.
struct Pinned {
    // The text the pin looked for; expectPinned uses it to label its failures.
    std::string boxText;
    // The screen's text as screenSnapshot gave it when the pin ran.
    std::string screen;
    // The colour grid with its legend, taken at the same moment as screen.
    std::string colours;
};

// Fixture for tests that pin whole screens while a key script runs and compare them once run() has
// returned. Each test queues keys and pins, calls run(), then checks each pinned screen by its
// index in the order the pins ran.
class EndScreens : public Scenario {
  protected:
    // Takes the screen at this point of the script.
    void pin(const std::string& boxText) {
        // The lambda runs later, when run() reaches this point of the script, so boxText is
        // captured by copy. The caller's argument is usually a temporary string that is gone by
        // then.
        check([this, boxText] {
            // ASSERT leaves only the lambda, so a missing box pushes nothing. Later pins then
            // shift down one index, and expectPinned reports a mismatch or a screen never reached.
            ASSERT_GE(rowOf(boxText), 0) << boxText << " is not on the screen:\n"
                                         << screenSnapshot();
            // Text and colours are taken in the same call, so both describe the same moment of the
            // script.
            seen_.push_back({boxText, screenSnapshot(), colourGrid()});
        });
    }
    // The screen and colours as raw strings, each after a first line end.
    void expectPinned(size_t i, const char* screen, const char* colours) {
        // Fails, and ends this check, when fewer pins ran than the test expects, e.g. when the
        // script ended before a box appeared.
        ASSERT_LT(i, seen_.size()) << "the script never reached screen " << i;
        // Every failure below names the box text, so a test with two pins shows which of them
        // differs.
        SCOPED_TRACE(seen_[i].boxText);
        // Each expected literal opens with a line end right after the raw string's opening so the
        // drawing lines up in the source; prefixing one makes the taken text comparable. The
        // closing line end before the literal's end must come from the taken text itself.
        EXPECT_EQ("\n" + seen_[i].screen, screen);
        EXPECT_EQ("\n" + seen_[i].colours, colours);
    }
    // Pinned screens in the order their pins ran during run().
    std::vector<Pinned> seen_;
};

// The save question raised by Alt-X straight from the editor: the box sits over the pane, while
// the pane's frame, line counter and change mark stay drawn around it.
TEST_F(EndScreens, SaveQuestionOverTheEditor) {
    // Enter opens the file on top of the pick list, Space changes the line under the bar so there
    // is something to save, and Alt-X then asks the question.
    keys({kEnter, kSpace, kAltX});  // T-MAIL.CTL's first line changed
    // The question's full text with its padding blanks; the pin fails if no row holds it.
    pin(" Save file T-MAIL.CTL ? (Y or N) ");
    // N declines the save, so the run ends without writing.
    type("N");
    // run() plays the queued keys and pins, and gives 0 here, as the other runs in these tests do
    // when they end without writing the file.
    EXPECT_EQ(run(), 0);
    expectPinned(0, R"(
 MORVANTE Version 2.0                      │ 600k Free │ Ovr │ 13.12.26 │ 14:30 
╔═══ T-MAIL.CTL ═══════════════════════════════════════════════════════════════╗
║=== Addresses ===================                                             ║
║Address 2:5020/9999.1                                                         ║
║SysOp Test Point                                                              ║
║;=== Modem =======================                                            ║
║Modem MODEM.CTL                                                               ║
║Port 1                                                                        ║
║;=== Security ====================                                            ║
║Security SECURITY.CTL╔═════════════════════════════════╗                      ║
║include ROUTE.CTL    ║ Save file T-MAIL.CTL ? (Y or N) ║                      ║
║                     ╚═════════════════════════════════╝                      ║
║                                                                              ║
║                                                                              ║
║                                                                              ║
║                                                                              ║
║                                                                              ║
║                                                                              ║
║                                                                              ║
║                                                                              ║
║                                                                              ║
║                                                                              ║
║                                                                              ║
╚═══ Line -    1/   9 ════════════════════════════════════════════════════[*]══╝
 F1-Help    Y-Yes    N-No    D-Show the Changes                                 
)",
                 R"(
a=70h b=1Eh c=1Fh d=4Eh e=17h f=08h
aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa
bbbbccccccccccccbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb
bddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddb
bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb
bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb
beeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeb
bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb
bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb
beeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeb
bbbbbbbbbbbbbbbbbbbbbbdddddddddddddddddddddddddddddddddddbbbbbbbbbbbbbbbbbbbbbbb
bbbbbbbbbbbbbbbbbbbbbbdddddddddddddddddddddddddddddddddddffbbbbbbbbbbbbbbbbbbbbb
bbbbbbbbbbbbbbbbbbbbbbdddddddddddddddddddddddddddddddddddffbbbbbbbbbbbbbbbbbbbbb
bbbbbbbbbbbbbbbbbbbbbbbbfffffffffffffffffffffffffffffffffffbbbbbbbbbbbbbbbbbbbbb
bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb
bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb
bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb
bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb
bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb
bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb
bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb
bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb
bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb
bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb
bbbbccccccccccccccccccbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbcccbbb
aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa
)");
}

// The same question raised while the bar's line is open in the line-edit field. The screen's text
// must match the editor case exactly, so the open field leaves no mark on it.
TEST_F(EndScreens, SaveQuestionOverALineBeingEdited) {
    // The second Enter opens the bar's line, still the first, in the field; Alt-X is pressed
    // inside the field.
    keys({kEnter, kSpace, kEnter, kAltX});
    // Same text as the editor case; only the colours differ.
    pin(" Save file T-MAIL.CTL ? (Y or N) ");
    type("N");
    // N declines the save here too, so the run ends with 0.
    EXPECT_EQ(run(), 0);
    // The top row's bar is 4Fh here, not 4Eh. Because the scan meets it first it keeps 'd', which
    // pushes the box to 'f' and the shadow to 'g' even though the box's own attribute is
    // unchanged.
    expectPinned(0, R"(
 MORVANTE Version 2.0                      │ 600k Free │ Ovr │ 13.12.26 │ 14:30 
╔═══ T-MAIL.CTL ═══════════════════════════════════════════════════════════════╗
║=== Addresses ===================                                             ║
║Address 2:5020/9999.1                                                         ║
║SysOp Test Point                                                              ║
║;=== Modem =======================                                            ║
║Modem MODEM.CTL                                                               ║
║Port 1                                                                        ║
║;=== Security ====================                                            ║
║Security SECURITY.CTL╔═════════════════════════════════╗                      ║
║include ROUTE.CTL    ║ Save file T-MAIL.CTL ? (Y or N) ║                      ║
║                     ╚═════════════════════════════════╝                      ║
║                                                                              ║
║                                                                              ║
║                                                                              ║
║                                                                              ║
║                                                                              ║
║                                                                              ║
║                                                                              ║
║                                                                              ║
║                                                                              ║
║                                                                              ║
║                                                                              ║
╚═══ Line -    1/   9 ════════════════════════════════════════════════════[*]══╝
 F1-Help    Y-Yes    N-No    D-Show the Changes                                 
)",
                 R"(
a=70h b=1Eh c=1Fh d=4Fh e=17h f=4Eh g=08h
aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa
bbbbccccccccccccbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb
bddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddb
bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb
bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb
beeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeb
bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb
bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb
beeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeb
bbbbbbbbbbbbbbbbbbbbbbfffffffffffffffffffffffffffffffffffbbbbbbbbbbbbbbbbbbbbbbb
bbbbbbbbbbbbbbbbbbbbbbfffffffffffffffffffffffffffffffffffggbbbbbbbbbbbbbbbbbbbbb
bbbbbbbbbbbbbbbbbbbbbbfffffffffffffffffffffffffffffffffffggbbbbbbbbbbbbbbbbbbbbb
bbbbbbbbbbbbbbbbbbbbbbbbgggggggggggggggggggggggggggggggggggbbbbbbbbbbbbbbbbbbbbb
bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb
bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb
bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb
bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb
bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb
bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb
bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb
bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb
bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb
bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb
bbbbccccccccccccccccccbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbcccbbb
aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa
)");
}

// The question raised over the editor's help window: the box is drawn over the help text, cutting
// across both of its columns, while the help frame and the pane's lower frame stay visible.
TEST_F(EndScreens, SaveQuestionOverAHelpWindow) {
    // F1 opens the help window over the changed file, and Alt-X is pressed while it is up.
    keys({kEnter, kSpace, kF1, kAltX});
    pin(" Save file T-MAIL.CTL ? (Y or N) ");
    type("N");
    // N declines the save; the run ends with 0, as in the two cases above.
    EXPECT_EQ(run(), 0);
    // The help frame ends one column short of the pane, so the pane's right border shows beside it
    // on each row. The help window's shadow row uses 'e', the same attribute as the question box's
    // shadow.
    expectPinned(0, R"(
 MORVANTE Version 2.0                      │ 600k Free │ Ovr │ 13.12.26 │ 14:30 
╔═══════════════════════════════════ Help ════════════════════════════════════╗╗
║ F1             This Help         │   F3             Edit Second File        ║║
║ ↑              Bar Up            │   F4             Mark Block              ║║
║ ↓              Bar Down          │   Alt-F4         Copy to Clipboard       ║║
║ Shift ↑        Prev. Active Line │   Shift-F4       Paste from Clipboard    ║║
║ Shift ↓        Next. Active Line │   F5             Go To Line              ║║
║ PgDn           Page Down         │   F6             Get Scan Code           ║║
║ PgUp           Page Up           │   F7             Search                  ║║
║ Ctrl-PgDn      Next.╔═════════════════════════════════╗tinue Search         ║║
║ Ctrl-PgUp      Prev.║ Save file T-MAIL.CTL ? (Y or N) ║chronize Position    ║║
║ Ins            Inser╚═════════════════════════════════╝Two Files            ║║
║ Ctrl-Ins       Insert Empty Line │   Alt-F8         Auto Cynchronize on/off ║║
║ Del            Delete Line       │   Ctrl-F8        Rem Line Cynchr. on/off ║║
║ Space          Active/Unactive   │   Enter          Edit Line               ║║
║ Ctrl-Home      First Line        │   Ctrl-Enter     Edit Include File       ║║
║ Ctrl-End       Last Line         │   Shift-F10      Dos Shell with Save     ║║
║ Home           Top Screen        │   Alt-X          Fast Exit with Save     ║║
║ End            Bottom Screen     │   Esc            End of editing          ║║
║ Ctrl-Z/Alt-BkSp Undo Change      │   Ctrl-Y         Redo Change             ║║
╚═════════════════════════════════════════════════════════════════════════════╝║
║                                                                              ║
║                                                                              ║
╚═══ Line -    1/   9 ════════════════════════════════════════════════════[*]══╝
 F1-Help    Y-Yes    N-No    D-Show the Changes                                 
)",
                 R"(
a=70h b=2Eh c=1Eh d=4Eh e=08h f=1Fh
aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa
bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbc
bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbc
bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbc
bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbc
bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbc
bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbc
bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbc
bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbc
bbbbbbbbbbbbbbbbbbbbbbdddddddddddddddddddddddddddddddddddbbbbbbbbbbbbbbbbbbbbbbc
bbbbbbbbbbbbbbbbbbbbbbdddddddddddddddddddddddddddddddddddeebbbbbbbbbbbbbbbbbbbbc
bbbbbbbbbbbbbbbbbbbbbbdddddddddddddddddddddddddddddddddddeebbbbbbbbbbbbbbbbbbbbc
bbbbbbbbbbbbbbbbbbbbbbbbeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeebbbbbbbbbbbbbbbbbbbbc
bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbc
bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbc
bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbc
bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbc
bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbc
bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbc
bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbc
bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbc
cceeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeec
cccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc
ccccffffffffffffffffffccccccccccccccccccccccccccccccccccccccccccccccccccccfffccc
aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa
)");
}

// The question raised by Exit in the main menu after leaving the editor with a change not saved:
// the box is drawn over the menu and the desktop pattern, with no pane behind it.
TEST_F(EndScreens, SaveQuestionAfterExitInTheMainMenu) {
    // Enter and Space change the first line; the two Escs bring back the main menu seen in the
    // snapshot. End moves to its last item, Exit, and Enter picks it.
    keys({kEnter, kSpace, kEsc, kEsc, kEnd, kEnter});
    // The same question as in the editor cases, asked from the menu instead.
    pin(" Save file T-MAIL.CTL ? (Y or N) ");
    type("N");
    // N declines the save, so the run still ends with 0.
    EXPECT_EQ(run(), 0);
    // The menu's shadow, 'd', has the same shape as the question box's: two columns on the right
    // and one row below. The box's own shadow also falls over menu cells.
    expectPinned(0, R"(
 MORVANTE Version 2.0                      │ 600k Free │ Ovr │ 13.12.26 │ 14:30 
░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░
░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░
░░░░░░░░░░░░░░╔══════════════════╗░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░
░░░░░░░░░░░░░░║ Edit Files       ║░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░
░░░░░░░░░░░░░░║ New File         ║░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░
░░░░░░░░░░░░░░║ BAK files    YES ║░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░
░░░░░░░░░░░░░░║ Min Section   4  ║░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░
░░░░░░░░░░░░░░║──────────────────║░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░
░░░░░░░░░░░░░░║ Path t╔═════════════════════════════════╗░░░░░░░░░░░░░░░░░░░░░░░
░░░░░░░░░░░░░░║ DosShe║ Save file T-MAIL.CTL ? (Y or N) ║░░░░░░░░░░░░░░░░░░░░░░░
░░░░░░░░░░░░░░║───────╚═════════════════════════════════╝░░░░░░░░░░░░░░░░░░░░░░░
░░░░░░░░░░░░░░║ Colors           ║░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░
░░░░░░░░░░░░░░║──────────────────║░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░
░░░░░░░░░░░░░░║ About            ║░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░
░░░░░░░░░░░░░░║ DosShell     F10 ║░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░
░░░░░░░░░░░░░░║ Exit       Alt-X ║░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░
░░░░░░░░░░░░░░╚══════════════════╝░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░
░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░
░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░
░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░
░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░
░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░
░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░
 F1-Help    Y-Yes    N-No    D-Show the Changes                                 
)",
                 R"(
a=70h b=13h c=71h d=08h e=4Eh
aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa
bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb
bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb
bbbbbbbbbbbbbbccccccccccccccccccccbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb
bbbbbbbbbbbbbbcaaaaaaaaaaaaaaaaaacddbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb
bbbbbbbbbbbbbbcaaaaaaaaaaaaaaaaaacddbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb
bbbbbbbbbbbbbbcaaaaaaaaaaaaaaaaaacddbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb
bbbbbbbbbbbbbbcaaaaaaaaaaaaaaaaaacddbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb
bbbbbbbbbbbbbbcaaaaaaaaaaaaaaaaaacddbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb
bbbbbbbbbbbbbbcaaaaaaaeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeebbbbbbbbbbbbbbbbbbbbbbb
bbbbbbbbbbbbbbcaaaaaaaeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeddbbbbbbbbbbbbbbbbbbbbb
bbbbbbbbbbbbbbcaaaaaaaeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeddbbbbbbbbbbbbbbbbbbbbb
bbbbbbbbbbbbbbcaaaaaaaaadddddddddddddddddddddddddddddddddddbbbbbbbbbbbbbbbbbbbbb
bbbbbbbbbbbbbbcaaaaaaaaaaaaaaaaaacddbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb
bbbbbbbbbbbbbbcaaaaaaaaaaaaaaaaaacddbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb
bbbbbbbbbbbbbbcaaaaaaaaaaaaaaaaaacddbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb
bbbbbbbbbbbbbbcaaaaaaaaaaaaaaaaaacddbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb
bbbbbbbbbbbbbbccccccccccccccccccccddbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb
bbbbbbbbbbbbbbbbddddddddddddddddddddbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb
bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb
bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb
bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb
bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb
bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb
aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa
)");
}

// An Alt-X save where the file changed on disk after it was read: the program asks before
// overwriting, and on No keeps the edited lines in a side file and ends with
// app::kExitFileNotWritten.
TEST_F(EndScreens, OverwriteQuestionForAFileChangedOnDiskThenTheCopyBox) {
    // The file is opened and its first line changed before the disk copy is replaced.
    keys({kEnter, kSpace});
    // Runs inside the script after Enter has opened the file, so the program holds the old text
    // while the disk now holds other text. The CR LF line end is written exactly as given.
    check([this] { writeFile("T-MAIL.CTL", "Address 2:5020/1\r\nwritten by another program"); });
    key(kAltX);
    // Y answers the save question; only then does the overwrite question come, so it is pinned
    // after this.
    type("Y");
    pin(" T-MAIL.CTL changed on disk since it was read. Overwrite? (Y or N) ");
    // No to overwriting leaves the other program's text on disk, and the box pinned next says
    // where the lines went instead.
    type("N");
    pin(" T-MAIL.CTL was not written; its lines are in T-MAIL.CTL.save ");
    // Enter closes that box so the run can end.
    key(kEnter);
    // A distinct exit code for a file that was not written, unlike the 0 of a plain No to saving.
    EXPECT_EQ(run(), app::kExitFileNotWritten);
    // Pin 0, the overwrite question: its longer text makes a wider box that starts further left.
    // The bottom row shows F1-Help and Alt-X-Exit instead of the save question's Y, N and D keys.
    expectPinned(0, R"(
 MORVANTE Version 2.0                      │ 600k Free │ Ovr │ 13.12.26 │ 14:30 
╔═══ T-MAIL.CTL ═══════════════════════════════════════════════════════════════╗
║=== Addresses ===================                                             ║
║Address 2:5020/9999.1                                                         ║
║SysOp Test Point                                                              ║
║;=== Modem =======================                                            ║
║Modem MODEM.CTL                                                               ║
║Port 1                                                                        ║
║;=== Security ====================                                            ║
║Secu╔═══════════════════════════════════════════════════════════════════╗     ║
║incl║ T-MAIL.CTL changed on disk since it was read. Overwrite? (Y or N) ║     ║
║    ╚═══════════════════════════════════════════════════════════════════╝     ║
║                                                                              ║
║                                                                              ║
║                                                                              ║
║                                                                              ║
║                                                                              ║
║                                                                              ║
║                                                                              ║
║                                                                              ║
║                                                                              ║
║                                                                              ║
║                                                                              ║
╚═══ Line -    1/   9 ════════════════════════════════════════════════════[*]══╝
 F1-Help                                                             Alt-X-Exit 
)",
                 R"(
a=70h b=1Eh c=1Fh d=4Eh e=17h f=08h
aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa
bbbbccccccccccccbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb
bddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddb
bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb
bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb
beeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeb
bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb
bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb
beeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeb
bbbbbdddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddbbbbbb
bbbbbdddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddffbbbb
bbbbbdddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddffbbbb
bbbbbbbfffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffbbbb
bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb
bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb
bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb
bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb
bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb
bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb
bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb
bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb
bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb
bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb
bbbbccccccccccccccccccbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbcccbbb
aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa
)");
    // Pin 1, the side-file box: its frame and blanks take the top row's attribute, 'a', and its
    // text 'f', so its letters differ from the question box's 'd'.
    expectPinned(1, R"(
 MORVANTE Version 2.0                      │ 600k Free │ Ovr │ 13.12.26 │ 14:30 
╔═══ T-MAIL.CTL ═══════════════════════════════════════════════════════════════╗
║=== Addresses ===================                                             ║
║Address 2:5020/9999.1                                                         ║
║SysOp Test Point                                                              ║
║;=== Modem =======================                                            ║
║Modem MODEM.CTL                                                               ║
║Port 1                                                                        ║
║;=== Security ====================                                            ║
║Securi╔═══════════════════════════════════════════════════════════════╗       ║
║includ║ T-MAIL.CTL was not written; its lines are in T-MAIL.CTL.save  ║       ║
║      ╚═══════════════════════════════════════════════════════════════╝       ║
║                                                                              ║
║                                                                              ║
║                                                                              ║
║                                                                              ║
║                                                                              ║
║                                                                              ║
║                                                                              ║
║                                                                              ║
║                                                                              ║
║                                                                              ║
║                                                                              ║
╚═══ Line -    1/   9 ════════════════════════════════════════════════════[*]══╝
 F1-Help                                                             Alt-X-Exit 
)",
                 R"(
a=70h b=1Eh c=1Fh d=4Eh e=17h f=71h g=08h
aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa
bbbbccccccccccccbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb
bddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddb
bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb
bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb
beeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeb
bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb
bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb
beeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeb
bbbbbbbaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaabbbbbbbb
bbbbbbbaffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffaaggbbbbbb
bbbbbbbaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaggbbbbbb
bbbbbbbbbgggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggbbbbbb
bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb
bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb
bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb
bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb
bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb
bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb
bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb
bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb
bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb
bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb
bbbbccccccccccccccccccbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbcccbbb
aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa
)");
}

// A save that fails on write: an error box comes first, then a question offering another try. No
// leads on to the side-file box and the same exit code as the overwrite case.
TEST_F(EndScreens, ErrorBoxThenTryAgainQuestion) {
    // The file is opened and changed before it becomes read-only.
    keys({kEnter, kSpace});
    // Done inside the script after the file was read, so only the write meets the read-only mode.
    check([this] { chmod((dir() / "T-MAIL.CTL").c_str(), 0444); });
    key(kAltX);
    type("Y");
    // Only the fixed start of the box is matched; the rest is the system's message for the
    // failure, which the full snapshot below pins too.
    pin("Error Write File T-MAIL.CTL");
    // Enter closes the error box; the try-again question follows.
    key(kEnter);
    pin(" T-MAIL.CTL was not written. Try again? (Y or N) ");
    // No declines another try.
    type("N");
    key(kEnter);  // the copy's box
    // The same code as after a declined overwrite: in both cases the file on disk was left as it
    // was.
    EXPECT_EQ(run(), app::kExitFileNotWritten);
    // Pin 0, the error box: drawn like the side-file box, with frame and blanks in 'a' and text in
    // 'f'.
    expectPinned(0, R"(
 MORVANTE Version 2.0                      │ 600k Free │ Ovr │ 13.12.26 │ 14:30 
╔═══ T-MAIL.CTL ═══════════════════════════════════════════════════════════════╗
║=== Addresses ===================                                             ║
║Address 2:5020/9999.1                                                         ║
║SysOp Test Point                                                              ║
║;=== Modem =======================                                            ║
║Modem MODEM.CTL                                                               ║
║Port 1                                                                        ║
║;=== Security ====================                                            ║
║Security SECU╔═════════════════════════════════════════════════╗              ║
║include ROUTE║ Error Write File T-MAIL.CTL: Permission denied  ║              ║
║             ╚═════════════════════════════════════════════════╝              ║
║                                                                              ║
║                                                                              ║
║                                                                              ║
║                                                                              ║
║                                                                              ║
║                                                                              ║
║                                                                              ║
║                                                                              ║
║                                                                              ║
║                                                                              ║
║                                                                              ║
╚═══ Line -    1/   9 ════════════════════════════════════════════════════[*]══╝
 F1-Help                                                             Alt-X-Exit 
)",
                 R"(
a=70h b=1Eh c=1Fh d=4Eh e=17h f=71h g=08h
aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa
bbbbccccccccccccbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb
bddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddb
bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb
bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb
beeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeb
bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb
bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb
beeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeb
bbbbbbbbbbbbbbaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaabbbbbbbbbbbbbbb
bbbbbbbbbbbbbbaffffffffffffffffffffffffffffffffffffffffffffffffaaggbbbbbbbbbbbbb
bbbbbbbbbbbbbbaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaggbbbbbbbbbbbbb
bbbbbbbbbbbbbbbbgggggggggggggggggggggggggggggggggggggggggggggggggggbbbbbbbbbbbbb
bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb
bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb
bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb
bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb
bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb
bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb
bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb
bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb
bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb
bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb
bbbbccccccccccccccccccbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbcccbbb
aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa
)");
    // Pin 1, the try-again question: its box has the same width and place as the error box but the
    // save question's colours, inside 'd' and shadow 'f'.
    expectPinned(1, R"(
 MORVANTE Version 2.0                      │ 600k Free │ Ovr │ 13.12.26 │ 14:30 
╔═══ T-MAIL.CTL ═══════════════════════════════════════════════════════════════╗
║=== Addresses ===================                                             ║
║Address 2:5020/9999.1                                                         ║
║SysOp Test Point                                                              ║
║;=== Modem =======================                                            ║
║Modem MODEM.CTL                                                               ║
║Port 1                                                                        ║
║;=== Security ====================                                            ║
║Security SECU╔═════════════════════════════════════════════════╗              ║
║include ROUTE║ T-MAIL.CTL was not written. Try again? (Y or N) ║              ║
║             ╚═════════════════════════════════════════════════╝              ║
║                                                                              ║
║                                                                              ║
║                                                                              ║
║                                                                              ║
║                                                                              ║
║                                                                              ║
║                                                                              ║
║                                                                              ║
║                                                                              ║
║                                                                              ║
║                                                                              ║
╚═══ Line -    1/   9 ════════════════════════════════════════════════════[*]══╝
 F1-Help                                                             Alt-X-Exit 
)",
                 R"(
a=70h b=1Eh c=1Fh d=4Eh e=17h f=08h
aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa
bbbbccccccccccccbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb
bddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddb
bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb
bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb
beeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeb
bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb
bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb
beeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeb
bbbbbbbbbbbbbbdddddddddddddddddddddddddddddddddddddddddddddddddddbbbbbbbbbbbbbbb
bbbbbbbbbbbbbbdddddddddddddddddddddddddddddddddddddddddddddddddddffbbbbbbbbbbbbb
bbbbbbbbbbbbbbdddddddddddddddddddddddddddddddddddddddddddddddddddffbbbbbbbbbbbbb
bbbbbbbbbbbbbbbbfffffffffffffffffffffffffffffffffffffffffffffffffffbbbbbbbbbbbbb
bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb
bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb
bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb
bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb
bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb
bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb
bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb
bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb
bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb
bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb
bbbbccccccccccccccccccbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbcccbbb
aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa
)");
}

// Settings that cannot be written at exit: MORVANTE.CFG is a link to a file that does not exist, a
// setting is changed, and Exit shows a box naming the cause. The run still ends with 0.
TEST_F(EndScreens, SettingsNotWrittenBox) {
    // The link points to a file that is never created, so it stays dangling while the program
    // runs.
    std::filesystem::create_symlink(dir() / "nowhere.cfg", dir() / "MORVANTE.CFG");
    // Esc leaves the first screen for the main menu; the two Downs reach the third item, and Enter
    // flips it, shown as NO in the snapshot.
    keys({kEsc, kDown, kDown, kEnter});  // " BAK files ": a setting changed
    keys({kEnd, kEnter});                // " Exit       Alt-X "
    // No file was changed in this script, so no save question comes before this box.
    pin(" Settings not written: MORVANTE.CFG links to a missing file ");
    // Enter closes the box and lets the run end.
    key(kEnter);
    // 0: unlike a file left unwritten, settings left unwritten do not change the exit code.
    EXPECT_EQ(run(), 0);
    // The box is wider than the menu and centred over it. Its text takes the menu items'
    // attribute, 'c', and its frame the top row's, 'a'.
    expectPinned(0, R"(
 MORVANTE Version 2.0                      │ 600k Free │ Ovr │ 13.12.26 │ 14:30 
░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░
░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░
░░░░░░░░░░░░░░╔══════════════════╗░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░
░░░░░░░░░░░░░░║ Edit Files       ║░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░
░░░░░░░░░░░░░░║ New File         ║░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░
░░░░░░░░░░░░░░║ BAK files    NO  ║░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░
░░░░░░░░░░░░░░║ Min Section   4  ║░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░
░░░░░░░░░░░░░░║──────────────────║░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░
░░░░░░░░╔═════════════════════════════════════════════════════════════╗░░░░░░░░░
░░░░░░░░║ Settings not written: MORVANTE.CFG links to a missing file  ║░░░░░░░░░
░░░░░░░░╚═════════════════════════════════════════════════════════════╝░░░░░░░░░
░░░░░░░░░░░░░░║ Colors           ║░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░
░░░░░░░░░░░░░░║──────────────────║░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░
░░░░░░░░░░░░░░║ About            ║░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░
░░░░░░░░░░░░░░║ DosShell     F10 ║░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░
░░░░░░░░░░░░░░║ Exit       Alt-X ║░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░
░░░░░░░░░░░░░░╚══════════════════╝░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░
░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░
░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░
░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░
░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░
░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░
░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░
 F1-Help                                                             Alt-X-Exit 
)",
                 R"(
a=70h b=13h c=71h d=08h
aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa
bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb
bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb
bbbbbbbbbbbbbbccccccccccccccccccccbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb
bbbbbbbbbbbbbbcaaaaaaaaaaaaaaaaaacddbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb
bbbbbbbbbbbbbbcaaaaaaaaaaaaaaaaaacddbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb
bbbbbbbbbbbbbbcaaaaaaaaaaaaaaaaaacddbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb
bbbbbbbbbbbbbbcaaaaaaaaaaaaaaaaaacddbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb
bbbbbbbbbbbbbbcaaaaaaaaaaaaaaaaaacddbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb
bbbbbbbbaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaabbbbbbbbb
bbbbbbbbaccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccaaddbbbbbbb
bbbbbbbbaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaddbbbbbbb
bbbbbbbbbbdddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddbbbbbbb
bbbbbbbbbbbbbbcaaaaaaaaaaaaaaaaaacddbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb
bbbbbbbbbbbbbbcaaaaaaaaaaaaaaaaaacddbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb
bbbbbbbbbbbbbbcaaaaaaaaaaaaaaaaaacddbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb
bbbbbbbbbbbbbbcaaaaaaaaaaaaaaaaaacddbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb
bbbbbbbbbbbbbbccccccccccccccccccccddbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb
bbbbbbbbbbbbbbbbddddddddddddddddddddbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb
bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb
bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb
bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb
bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb
bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb
aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa
)");
}

}  // namespace
