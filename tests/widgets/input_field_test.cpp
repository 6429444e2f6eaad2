/*
 * Tests InputField, a ring of edit fields each bound to a variable through textValue or
 * numberValue, driven by keys scripted on the headless model m(). edit() reads keys, moves between
 * fields with Enter, Up, Down, PgUp, PgDn and clicks, stores a field's text into its variable when
 * it is left, and returns -1 after Enter on the last field or 0 on Esc. Number fields send a value
 * out of range through the virtual rangeError and are edited again, and filterKey lets a subclass
 * rewrite typed keys. Tables of cases run one script each and check the stored variable; other
 * tests capture the screen at a step to check echo, scrolling, insert mode and formatting.
 */
#include "widgets/input_field.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "headless_fixture.h"
#include "screen/screen_model.h"
#include "test_case.h"
#include "widget_test_support.h"

namespace widgets {

using screen::setWindow;

namespace {

using namespace keys;

// An int argument is already a key word: kEnter, kEsc and the other key constants.
void addKeys(std::vector<uint16_t>& v, int key) {
    v.push_back(static_cast<uint16_t>(key));
}
void addKeys(std::vector<uint16_t>& v, const char* typed) {
    // Each character of a typed string becomes the key word the keyboard gives for it, so "xy"
    // adds two keys.
    for (const char* p = typed; *p; ++p) v.push_back(platform::keyWordForChar(*p));
}
// A key script: key words and typed strings in order.
template <class... A>
std::vector<uint16_t> K(A... parts) {
    // The fold expression calls the matching addKeys for each argument from left to right: K(kEnd,
    // "gh", kEnter) gives four keys.
    std::vector<uint16_t> v;
    (addKeys(v, parts), ...);
    return v;
}

struct Edit {
    const char* name;
    const char* before;  // the variable before the edit
    std::vector<uint16_t> keys;
    const char* after;  // the variable afterwards
};

// The same as Edit for a number variable.
struct NumberEdit {
    const char* name;
    int16_t before;
    std::vector<uint16_t> keys;
    int16_t after;
};

}  // namespace

class InputFieldTest : public HeadlessTest {
  protected:
    // Only queues the keys; they are read when edit() runs afterwards.
    void script(const std::vector<uint16_t>& keys) {
        for (uint16_t k : keys) m().key(k);
    }
    // The cells of a field on row y (1-based, whole-screen window) as text.
    static std::string cells(int x, int y, int n) {
        // Converts 1-based field coordinates to screenText's 0-based cells and drops the newline:
        // cells(15, 4, 2) reads screen columns 14-15 of row 3.
        return screenText(x - 1, y - 1, x + n - 2, y - 1).substr(0, n);
    }
};

TEST_F(InputFieldTest, EditsOfAStringField) {
    // Every case starts from its before text in a ten-column field; a fresh text is one whose
    // first typed character replaces it whole.
    const Edit edits[] = {
        {"typing replaces a fresh text", "abcdef", K("xy", kEnter), "xy "},
        {"End keeps the text and appends", "abcdef", K(kEnd, "g", kEnter), "abcdefg "},
        {"Home, then overwrite", "abcdef", K(kHome, "Z", kEnter), "Zbcdef "},
        {"Home, Ins, then insert", "abcdef", K(kHome, kIns, "Z", kEnter), "Zabcdef "},
        {"Del under the cursor", "abcdef", K(kRight, kRight, kDel, kEnter), "abdef "},
        {"Del on the first position", "abcdef", K(kDel, kEnter), "bcdef "},
        {"Backspace at the end", "abcdef", K(kEnd, kBackspace, kEnter), "abcde "},
        {"Backspace inside", "abcdef", K(kRight, kRight, kBackspace, kEnter), "acdef "},
        {"Backspace on position 1 keeps the text", "abcdef", K(kBackspace, "x", kEnter), "xbcdef "},
        {"Left on position 1 leaves the text fresh", "abcdef", K(kLeft, "xy", kEnter), "xy "},
        {"Right and Left keep the text", "abcdef", K(kRight, kLeft, "x", kEnter), "xbcdef "},
        {"Right stops at the width", "abcdef", K(kEnd, kRight, kRight, kRight, kRight, "!", kEnter),
         "abcdef   !"},
        {"typing past the width overwrites the last position", "", K("abcdefghijkl", kEnter),
         "abcdefghil"},
        {"a full text with Insert on pushes its last character out", "abcdefghij",
         K(kHome, kIns, "Z", kEnter), "Zabcdefghi"},
        {"Enter alone keeps the display text", "abc", K(kEnter), "abc "},
        {"a single character keeps all blanks", "", K("q", kEnter), "q         "},
        {"other extended keys do nothing", "abcdef", K(kF5, "xy", kEnter), "xy "},
        {"Esc leaves the variable", "abcdef", K("xyz", kEsc), "abcdef"},
        // Ctrl-Z takes back a step; Ctrl-J types nothing. Neither goes into the text.
        {"Ctrl-Z takes back a run of typing", "abcdef", K(kEnd, "gh", "\x1A", kEnter), "abcdef "},
        {"Ctrl-Z gives a replaced text back, still fresh", "abcdef", K("xy", "\x1A", "z", kEnter),
         "z         "},
        {"Ctrl-Z takes back a run of deleting", "abcdef",
         K(kEnd, "gh", kBackspace, kBackspace, kBackspace, "\x1A", kEnter), "abcdefgh "},
        {"Ctrl-Z again takes back the step before", "abcdef",
         K(kEnd, "gh", kBackspace, kBackspace, "\x1A\x1A", kEnter), "abcdef "},
        {"a cursor move ends a run of typing", "abc", K(kEnd, "de", kLeft, "X", "\x1A", kEnter),
         "abcde "},
        {"Ctrl-Z with nothing to take back does nothing", "abc", K("\x1A", kEnd, "d", kEnter),
         "abcd "},
        {"Ctrl-J and Ctrl-Enter type nothing", "abc", K(kEnd, "d\ne", kCtrlEnter, "f", kEnter),
         "abcdef "},
    };
    for (const Edit& c : edits) {
        // Clears the keyboard flags so each case starts with insert off, since insert mode follows
        // the keyboard after every key.
        m().setKeyboardFlags(0);
        // Eleven bytes: ten columns and the terminator, which "abcdefghij" fills exactly.
        char value[11];
        std::strcpy(value, c.before);
        InputField field;
        field.addField({.x = 3, .y = 2, .width = 10, .fg = 15, .bg = 4}, textValue(value));
        script(c.keys);
        const int16_t result = field.edit();
        // edit returns 0 when the script ends in Esc and -1 when it ends in Enter on this single
        // field.
        EXPECT_EQ(result, c.keys.back() == kEsc ? 0 : -1) << c.name;
        EXPECT_EQ(std::string(value), c.after) << c.name;
        // A key left unread would mean edit stopped early.
        EXPECT_TRUE(m().scriptEmpty()) << c.name;
    }
}

TEST_F(InputFieldTest, EditsOfAnIntField) {
    const NumberEdit edits[] = {
        {"digits replace the value", 7, K("123", kEnter), 123},
        {"End keeps the value", 7, K(kEnd, kBackspace, "42", kEnter), 42},
        {"a minus sign", 0, K("-250", kEnter), -250},
        {"letters are refused", 0, K("1x2+3", kEnter), 123},
        {"1e2 passes the range test as 100 and stores 1", 0, K("1e2", kEnter), 1},
        {"a fraction stores its whole part", 0, K("12.9", kEnter), 12},
        {"a refused first key blanks the text: 0 is stored", 5, K("x", kEnter), 0},
        {"Esc keeps the value", 5, K("9", kEsc), 5},
        {"Up stores and edits the only field again", 5, K("8", kUp, kEnter), 8},
        {"Ctrl-Z gives the value back", 5, K("12", "\x1A", kEnter), 5},
    };
    for (const NumberEdit& c : edits) {
        int16_t value = c.before;
        InputField field;
        field.addField({.x = 1, .y = 1, .width = 10, .fg = 15, .bg = 4},
                       numberValue(&value, -32767, 32767));
        script(c.keys);
        field.edit();
        EXPECT_EQ(value, c.after) << c.name;
        EXPECT_TRUE(m().scriptEmpty()) << c.name;
    }
}

TEST_F(InputFieldTest, MinSectionTakesMinusFiveInTwoColumns) {
    int16_t minSection = 3;
    InputField field;
    // Two columns hold a minus sign and one digit.
    field.addField({.x = 15, .y = 4, .width = 2, .fg = 0, .bg = 7},
                   numberValue(&minSection, -32767, 32767));
    script(K("-5", kEnter));
    EXPECT_EQ(field.edit(), -1);
    EXPECT_EQ(minSection, -5);
    // The echo shows both characters in the two cells.
    EXPECT_EQ(cells(15, 4, 2), "-5");
}

TEST_F(InputFieldTest, ARefusedFirstKeyShowsTheBlankText) {
    int16_t value = 1234;
    InputField field;
    field.addField({.x = 1, .y = 3, .width = 10, .fg = 15, .bg = 4},
                   numberValue(&value, -32767, 32767));
    std::string shown;
    // The empty step uses up the first wait, so the next step sees the screen after 'x'.
    m().step([] {});  // the first wait shows the old value
    m().key(platform::keyWordForChar('x'));
    m().step([&] { shown = cells(1, 3, 10); });
    m().key(kEsc);
    field.edit();
    EXPECT_EQ(shown, std::string(10, ' ')) << "the screen holds what Enter would store";
    EXPECT_EQ(value, 1234);
}

TEST_F(InputFieldTest, ANumberOutOfRangeIsEditedAgainWithItsDigits) {
    int16_t line = 5;
    InputField field;
    field.addField({.x = 1, .y = 1, .width = 10, .fg = 15, .bg = 4},
                   numberValue(&line, -32767, 32767));
    std::string textAtReedit, shownAtReedit;
    // 99999 is above 32767, so Enter does not store it and the field is edited again with its
    // digits.
    script(K("99999", kEnter));
    // Runs at the re-edit's first wait.
    m().step([&] {
        textAtReedit = field.text;
        shownAtReedit = cells(1, 1, 10);
    });
    // End and two Backspaces leave "999", which is in range and stored.
    script(K(kEnd, kBackspace, kBackspace, kEnter));
    EXPECT_EQ(field.edit(), -1);
    EXPECT_EQ(textAtReedit, "99999 ") << "the typed digits and one trailing blank";
    EXPECT_EQ(shownAtReedit, "99999     ");
    EXPECT_EQ(line, 999);
}

TEST_F(InputFieldTest, EscOnTheReeditLeavesTheVariable) {
    int16_t line = 5;
    InputField field;
    field.addField({.x = 1, .y = 1, .width = 10, .fg = 15, .bg = 4},
                   numberValue(&line, -32767, 32767));
    // 40000 is out of range too; the Esc that follows lands in the re-edit, so edit returns 0 and
    // line keeps 5.
    script(K("40000", kEnter, kEsc));
    EXPECT_EQ(field.edit(), 0);
    EXPECT_EQ(line, 5);
}

namespace {
// Counts range errors and gives up after the first: the number is then not stored.
class OneTryField : public InputField {
  public:
    // Returning 0 gives up on the number: it is not stored and the edit goes on with the next
    // field, as the test below shows.
    int16_t rangeError() override {
        ++errors;
        return 0;
    }
    uint8_t filterKey(uint8_t key) override {
        // Lower-case letters become capitals: in ASCII each is 32 above its capital, so 'm' (109)
        // gives 'M' (77).
        return key >= 'a' && key <= 'z' ? static_cast<uint8_t>(key - 32) : key;
    }
    int errors = 0;
};
}  // namespace

TEST_F(InputFieldTest, RangeErrorAndFilterKeyAreVirtual) {
    int16_t number = 5;
    char name[9] = "";
    OneTryField field;
    field.addField({.x = 1, .y = 1, .width = 6, .fg = 15, .bg = 4}, numberValue(&number, 0, 100));
    field.addField({.x = 1, .y = 2, .width = 8, .fg = 15, .bg = 4}, textValue(name));
    // 500 is above the first field's 100, giving one rangeError; then "morv" typed into the text
    // field comes through filterKey as capitals.
    script(K("500", kEnter, "morv", kEnter));
    EXPECT_EQ(field.edit(), -1);
    EXPECT_EQ(field.errors, 1);
    EXPECT_EQ(number, 5) << "a number out of range is never stored";
    EXPECT_EQ(std::string(name), "MORV ");
}

TEST_F(InputFieldTest, GoldEdPathCutsAfterTheLastCharacter) {
    // 131 characters fill the field's width exactly, leaving the 132nd byte of the buffer for the
    // terminator.
    const std::string full(131, 'p');
    const TestCase<std::string, std::string> paths[] = {
        {"C:\\T_MAIL\\GOLDED\\", "C:\\T_MAIL\\GOLDED\\ "},
        {full, full},
        {"D", "D" + std::string(130, ' ')},
    };
    for (const auto& c : paths) {
        // Each case starts from a short old path, so the typed text replaces it.
        char goldEdPath[132] = "C:\\OLD\\";
        InputField field;
        // 131 columns of text with only 74 on screen; the expected values show a full-width text
        // stored as typed and shorter ones followed by blanks.
        field.addField({.x = 2, .y = 1, .width = 131, .visible = 74, .fg = 1, .bg = 7},
                       textValue(goldEdPath));
        script(K(c.in.c_str(), kEnter));
        EXPECT_EQ(field.edit(), -1);
        EXPECT_EQ(std::string(goldEdPath), c.out) << c.in;
    }
}

TEST_F(InputFieldTest, ALongTextScrollsPastTheVisibleColumns) {
    char value[21] = "";
    InputField field;
    // Twenty characters of text in five visible columns from column 5.
    field.addField({.x = 5, .y = 3, .width = 20, .visible = 5, .fg = 15, .bg = 4},
                   textValue(value));
    std::string shownAtFive, shownAtSix, shownAtEight;
    int cursorAtSix = -1;
    script(K("abcd"));
    // Reads six cells, the five visible and the one after, which must stay blank.
    m().step([&] { shownAtFive = cells(5, 3, 6); });
    script(K("e"));
    m().step([&] {
        shownAtSix = cells(5, 3, 6);
        // cursorColumn is 0-based: the field starts on column 4, so its last visible column is 4 +
        // 5 - 1 = 8.
        cursorAtSix = m().cursorColumn;
    });
    script(K("fg"));
    m().step([&] { shownAtEight = cells(5, 3, 6); });
    // Home scrolls back to the first character.
    script(K(kHome));
    std::string shownAtHome;
    m().step([&] { shownAtHome = cells(5, 3, 6); });
    m().key(kEsc);
    field.edit();
    EXPECT_EQ(shownAtFive, "abcd  ") << "cursor on position 5: no scroll";
    EXPECT_EQ(shownAtSix, "bcde  ") << "cursor on position 6: from the second character";
    EXPECT_EQ(cursorAtSix, 4 + 5 - 1) << "the cursor stays on the last visible column";
    EXPECT_EQ(shownAtEight, "defg  ");
    EXPECT_EQ(shownAtHome, "abcde ");
}

TEST_F(InputFieldTest, EchoUsesTheFieldColoursAndLeavesTheCellsAfterIt) {
    // fillPattern lets the test prove the cell after the field is left alone.
    fillPattern();
    // Column 8 of row 1 is the first cell right of the five-column field at x 4, y 2, whose cells
    // are columns 3-7.
    const uint8_t after = charAt(8, 1);
    char value[6] = "ab";
    InputField field;
    field.addField({.x = 4, .y = 2, .width = 5, .fg = 14, .bg = 1}, textValue(value));
    // Esc at once: edit only draws the field and leaves the variable.
    m().key(kEsc);
    field.edit();
    EXPECT_EQ(cells(4, 2, 5), "ab   ");
    // The attribute is bg * 16 + fg, here 1 * 16 + 14 = 30 or 0x1E, on all five cells, the blanks
    // included.
    for (int c = 3; c < 8; ++c) EXPECT_EQ(attrAt(c, 1), 0x1E) << "column " << c;
    EXPECT_EQ(charAt(8, 1), after);
}

TEST_F(InputFieldTest, InsertModeFollowsTheKeyboardAfterEveryKey) {
    char value[6] = "";
    InputField field;
    field.addField({.x = 1, .y = 1, .width = 5, .fg = 15, .bg = 4}, textValue(value));
    std::vector<int> seen;
    script(K("a"));
    // insertMode is read at each wait: after 'a' it is off, and each Ins flips it.
    m().step([&] { seen.push_back(field.insertMode); });
    m().key(kIns);
    m().step([&] { seen.push_back(field.insertMode); });
    m().key(kIns);
    m().step([&] { seen.push_back(field.insertMode); });
    m().key(kEsc);
    field.edit();
    EXPECT_EQ(seen, (std::vector<int>{0, 1, 0}));
}

TEST_F(InputFieldTest, RingOfFieldsMovesWithTheKeysAndStoresWhatItLeaves) {
    int16_t a = 1, b = 2, c = 3;
    InputField field;
    field.addField({.x = 1, .y = 1, .width = 4, .fg = 15, .bg = 4}, numberValue(&a, -999, 999));
    field.addField({.x = 1, .y = 2, .width = 4, .fg = 15, .bg = 4}, numberValue(&b, -999, 999));
    field.addField({.x = 1, .y = 3, .width = 4, .fg = 15, .bg = 4}, numberValue(&c, -999, 999));
    // Each addField adds one field to the ring.
    EXPECT_EQ(field.fields.size(), 3u);
    // a: Up wraps to c; c: Down wraps to a; a: PgDn to c; c: PgUp to a; a, b, c by Enter.
    script(K("10", kUp, "30", kDown, "11", kPgDn, "31", kPgUp, "12", kEnter, "22", kEnter, "32",
             kEnter));
    EXPECT_EQ(field.edit(), -1);
    EXPECT_EQ(a, 12);
    EXPECT_EQ(b, 22);
    EXPECT_EQ(c, 32);
    // Numbers are right-aligned in their four columns.
    EXPECT_EQ(cells(1, 1, 4), "  12");
    EXPECT_EQ(cells(1, 3, 4), "  32");
}

TEST_F(InputFieldTest, EscInALaterFieldKeepsWhatWasStoredBefore) {
    int16_t a = 1, b = 2;
    InputField field;
    field.addField({.x = 1, .y = 1, .width = 4, .fg = 15, .bg = 4}, numberValue(&a, -999, 999));
    field.addField({.x = 1, .y = 2, .width = 4, .fg = 15, .bg = 4}, numberValue(&b, -999, 999));
    // Enter stores 5 in a and moves to b; Esc there leaves b and returns 0, while a keeps the
    // value stored when it was left.
    script(K("5", kEnter, "6", kEsc));
    EXPECT_EQ(field.edit(), 0);
    EXPECT_EQ(a, 5);
    EXPECT_EQ(b, 2);
}

TEST_F(InputFieldTest, AClickOnAnotherFieldMovesThereAndOneOnNoFieldIsIgnored) {
    setWindow(11, 6, 40, 10);  // fields are window-relative: screen cells from (10, 5)
    int16_t a = 1, b = 2, c = 3;
    InputField field;
    // Each field is at window column 2, so its cells are screen columns 10 + 1 to 10 + 4; field c
    // is on screen row 5 + 2.
    field.addField({.x = 2, .y = 1, .width = 4, .fg = 15, .bg = 4}, numberValue(&a, -999, 999));
    field.addField({.x = 2, .y = 2, .width = 4, .fg = 15, .bg = 4}, numberValue(&b, -999, 999));
    field.addField({.x = 2, .y = 3, .width = 4, .fg = 15, .bg = 4}, numberValue(&c, -999, 999));
    // Typed into a, which is stored when the click moves the edit to c.
    script(K("7"));
    m().click(10 + 1 + 3, 5 + 2);  // the last cell of field c
    m().release();
    m().click(10 + 1 + 4, 5 + 2);  // just right of it: no field
    m().release();
    // A click on the field being edited changes nothing; its release must still be used up.
    m().click(10 + 1, 5 + 2);  // field c itself: nothing
    m().release();
    // "9" replaces c's text, and Enter on the last field ends the edit.
    script(K("9", kEnter));
    EXPECT_EQ(field.edit(), -1) << "Enter on the last field";
    EXPECT_EQ(a, 7) << "the field left by the click is stored";
    EXPECT_EQ(b, 2);
    EXPECT_EQ(c, 9);
    EXPECT_TRUE(m().scriptEmpty());
}

TEST_F(InputFieldTest, ShowFieldsFormatsEveryKind) {
    int16_t i = -42;
    int32_t l = 100000;
    uint16_t u = 65535;
    float f = 2.5f;
    double d = 3.14159;
    uint32_t ul = 4000000000u;
    char s[9] = "text";
    int16_t cut = -32767;
    InputField field;
    // showFields returns 0 with no fields and 1 once there is one, and leaves the first field
    // current.
    EXPECT_EQ(field.showFields(), 0) << "no field";
    field.addField({.x = 1, .y = 1, .width = 6, .fg = 15, .bg = 4}, numberValue(&i, -999, 999));
    field.addField({.x = 1, .y = 2, .width = 8, .fg = 15, .bg = 4}, numberValue(&l, 0, 999999));
    field.addField({.x = 1, .y = 3, .width = 6, .fg = 15, .bg = 4}, numberValue(&u, 0, 65535));
    field.addField({.x = 1, .y = 4, .width = 8, .fg = 15, .bg = 4}, numberValue(&f, 0, 10, 3));
    field.addField({.x = 1, .y = 5, .width = 8, .fg = 15, .bg = 4}, numberValue(&d, 0, 10, 2));
    field.addField({.x = 1, .y = 6, .width = 11, .fg = 15, .bg = 4},
                   numberValue(&ul, 0, 4294967295u));
    field.addField({.x = 1, .y = 7, .width = 8, .fg = 15, .bg = 4}, textValue(s));
    // A two-column field shows only the first two characters of -32767, as row 8 expects.
    field.addField({.x = 1, .y = 8, .width = 2, .fg = 15, .bg = 4},
                   numberValue(&cut, -32767, 32767));
    EXPECT_EQ(field.showFields(), 1);
    EXPECT_EQ(field.currentField, &field.fields.front());
    // Numbers are right-aligned, the text left-aligned and padded to its width.
    const TestCase<int, std::string> shown[] = {
        {1, "   -42"},   {2, "  100000"},    {3, " 65535"},   {4, "     2.5"},
        {5, "    3.14"}, {6, " 4000000000"}, {7, "text    "}, {8, "-3"},
    };
    // Each row is read over the length of its expected text.
    for (const auto& c : shown) EXPECT_EQ(cells(1, c.in, c.out.size()), c.out) << "row " << c.in;
}

TEST_F(InputFieldTest, OtherKindsParseAndTestTheirRanges) {
    uint16_t u = 1;
    int32_t l = 1;
    uint32_t ul = 1;
    double d = 1;
    float f = 1;
    InputField field;
    field.addField({.x = 1, .y = 1, .width = 6, .fg = 15, .bg = 4}, numberValue(&u, 0, 65535));
    field.addField({.x = 1, .y = 2, .width = 8, .fg = 15, .bg = 4},
                   numberValue(&l, -200000, 200000));
    field.addField({.x = 1, .y = 3, .width = 11, .fg = 15, .bg = 4},
                   numberValue(&ul, 0, 4294967295u));
    field.addField({.x = 1, .y = 4, .width = 10, .fg = 15, .bg = 4}, numberValue(&d, -1e6, 1e6, 3));
    field.addField({.x = 1, .y = 5, .width = 10, .fg = 15, .bg = 4}, numberValue(&f, 0, 1, 3));
    // The first edit starts on the unsigned field; 70000 is above 65535, so it is edited again and
    // the Esc ends edit with 0, u unchanged.
    script(K("70000", kEnter, kEsc));  // out of the unsigned range: edited again, then Esc
    EXPECT_EQ(field.edit(), 0);
    EXPECT_EQ(u, 1);
    // The second edit starts at the first field again; each Enter stores a value and moves on, and
    // the last returns -1. For the double, "-2.5e3" is read with its exponent as -2500.
    script(K("65535", kEnter, "-150000", kEnter, "3000000000", kEnter, "-2.5e3", kEnter, ".25",
             kEnter));
    EXPECT_EQ(field.edit(), -1);
    EXPECT_EQ(u, 65535);
    EXPECT_EQ(l, -150000);
    EXPECT_EQ(ul, 3000000000u);
    EXPECT_DOUBLE_EQ(d, -2500.0);
    EXPECT_FLOAT_EQ(f, 0.25f);
}

TEST_F(InputFieldTest, ClearFieldsEmptiesTheRing) {
    int16_t v = 0;
    InputField field;
    field.addField({.x = 1, .y = 1, .width = 4, .fg = 15, .bg = 4}, numberValue(&v, 0, 9));
    field.addField({.x = 1, .y = 2, .width = 4, .fg = 15, .bg = 4}, numberValue(&v, 0, 9));
    // clearFields leaves no fields and no current field.
    field.clearFields();
    EXPECT_TRUE(field.fields.empty());
    EXPECT_EQ(field.currentField, nullptr);
    EXPECT_EQ(field.showFields(), 0);
    // Adding after a clear starts a new ring.
    field.addField({.x = 1, .y = 1, .width = 4, .fg = 15, .bg = 4}, numberValue(&v, 0, 9));
    EXPECT_EQ(field.fields.size(), 1u) << "a ring of one";
}

// The editor's tool windows keep their field from one use to the next: asked for again,
// the ring stays one field, bound to the variable of the first time.
TEST_F(InputFieldTest, WithOneFieldAddsItsFieldOnlyOnce) {
    char first[8] = "abc";
    char second[8] = "xyz";
    InputField field;
    // withOneField returns the InputField itself, so calls can be chained.
    EXPECT_EQ(&field.withOneField({.x = 2, .y = 3, .width = 5}, textValue(first)), &field);
    // The ring already has a field, so this call adds nothing: its position and variable are
    // ignored.
    field.withOneField({.x = 4, .y = 5, .width = 6}, textValue(second));
    ASSERT_EQ(field.fields.size(), 1u) << "a ring of one";
    EXPECT_EQ(field.fields.front().x, 2);
    EXPECT_EQ(field.fields.front().width, 5);
    // Compares pointers: the field is still bound to the first buffer.
    EXPECT_EQ(std::get<TextValue>(field.fields.front().value).value, first);
}

}  // namespace widgets
