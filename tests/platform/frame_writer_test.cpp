// The frame writer against a small terminal emulator: whatever the frames, the
// terminal ends up showing exactly the cells asked for, under the terminal types
// the program meets (their own terminfo descriptions), and a scrolled list costs a
// scroll and the rows that came in, not a repaint.
#include "platform/frame_writer.h"

#include <gtest/gtest.h>
#include <term.h>
#undef columns
#undef lines

#include <cctype>
#include <clocale>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "screen_emulator.h"

namespace platform {
namespace {

constexpr int kRows = 25;
constexpr int kColumns = 80;

struct Terminal {
    const char* name;  // for the test's name
    const char* term;
    std::function<void(TerminalStrings&)> change;  // a capability taken away, say
    // Writing the bottom-right cell would scroll the screen and nothing prevents it:
    // the cell is left as it is.
    bool bottomRightLeft = false;
    // The PC's colours sent as RGB values (a terminal that shows 24-bit colour).
    bool pcColours = false;
};

ColourModel modelOf(const TerminalStrings& s, bool pcColours = false) {
    if (pcColours) return ColourModel::kPcColours;
    if (s.colours >= 16) return ColourModel::kSixteenColours;
    if (s.colours >= 8) return ColourModel::kEightColours;
    return ColourModel::kMonochrome;
}

class FrameWriterTest : public ::testing::TestWithParam<Terminal> {
  protected:
    void SetUp() override {
        std::setlocale(LC_CTYPE, "C.UTF-8");
        if (!TerminalStrings::load(GetParam().term, strings))
            GTEST_SKIP() << "no terminfo description of " << GetParam().term;
        if (GetParam().change) GetParam().change(strings);
    }

    // Sends each frame to a terminal of the given size and checks what it shows.
    void expectShown(FrameWriter& writer, ScreenEmulator& terminal,
                     const std::vector<uint8_t>& cells, bool cursorShown, int column, int row,
                     int termColumns, int termRows, const std::string& step) {
        std::string bytes;
        writer.frame(cells.data(), cursorShown, column, row, bytes);
        terminal.feed(bytes);
        ASSERT_EQ(terminal.errors(), "") << step;
        const ColourModel model = modelOf(strings, GetParam().pcColours);
        for (int r = 0; r < termRows; ++r) {
            for (int c = 0; c < termColumns; ++c) {
                const ScreenEmulator::Cell& got = terminal.at(r, c);
                if (r >= kRows || c >= kColumns) {
                    ASSERT_EQ(got.glyph, " ")
                        << step << ": outside the screen at " << r << "," << c;
                    ASSERT_EQ(got.rendition.background, -1)
                        << step << ": outside at " << r << "," << c;
                    continue;
                }
                if (GetParam().bottomRightLeft && r == termRows - 1 && c == termColumns - 1)
                    continue;
                const uint8_t byte = cells[(r * kColumns + c) * 2];
                const uint8_t attribute = cells[(r * kColumns + c) * 2 + 1];
                bool lineSet = false;
                std::string glyph = writer.glyph(byte, lineSet);
                if (lineSet) glyph = "acs:" + glyph;
                Rendition want = renditionOf(attribute, model);
                want.blink = want.blink && !strings.blink.empty();  // xterm-mono has none
                ASSERT_EQ(got.glyph, glyph) << step << ": cell " << r << "," << c;
                // A blank shows only its background (or the reverse and underline of a
                // monochrome screen).
                const Rendition& have = got.rendition;
                ASSERT_EQ(have.background, want.background) << step << ": cell " << r << "," << c;
                ASSERT_EQ(have.reverse, want.reverse) << step << ": cell " << r << "," << c;
                ASSERT_EQ(have.underline, want.underline) << step << ": cell " << r << "," << c;
                if (glyph != " ") {
                    ASSERT_EQ(have, want) << step << ": cell " << r << "," << c;
                }
            }
        }
        if (cursorShown) {
            EXPECT_EQ(terminal.cursorRow(), row) << step;
            EXPECT_EQ(terminal.cursorColumn(), column) << step;
        }
        if (!strings.civis.empty()) {
            EXPECT_EQ(terminal.cursorVisible(), cursorShown) << step;
        } else if (!cursorShown) {
            expectParkedOnNothing(terminal, step);
        }
    }

    // A cursor that cannot be hidden is on a cell that shows nothing, where there is one.
    static void expectParkedOnNothing(const ScreenEmulator& terminal, const std::string& step) {
        const auto nothing = [&](int r, int c) {
            return terminal.at(r, c).glyph == " " && !terminal.at(r, c).rendition.underline;
        };
        bool any = false;
        for (int r = 0; r < kRows && !any; ++r)
            for (int c = 0; c < kColumns && !any; ++c) any = nothing(r, c);
        if (!any) return;
        const int row = terminal.cursorRow(), column = terminal.cursorColumn();
        ASSERT_TRUE(row < kRows && column < kColumns && nothing(row, column))
            << step << ": the cursor that cannot be hidden is on " << row << "," << column;
    }

    TerminalStrings strings;
};

// Frames as the program draws them: text rows and frames, lists that scroll by a
// few rows, a bar moved, blanks in many colours, the line set and the high half of
// the code page.
class RandomScreens {
  public:
    explicit RandomScreens(unsigned seed) : random_(seed), cells(kRows * kColumns * 2) {
        for (int r = 0; r < kRows; ++r) textRow(r, kAttributes[pick(sizeof kAttributes)]);
    }

    int pick(int n) { return static_cast<int>(random_() % static_cast<unsigned>(n)); }

    // The next frame.
    void change() {
        switch (pick(6)) {
            case 0:  // a block of rows scrolls, new rows come in
            case 1: {
                const int top = pick(kRows - 2), bottom = top + 1 + pick(kRows - top - 1);
                const int n = 1 + pick(std::min(3, bottom - top));
                const bool up = pick(2) == 0;
                std::vector<uint8_t> before = cells;
                for (int r = top; r <= bottom; ++r) {
                    const int from = up ? r + n : r - n;
                    if (from < top || from > bottom) {
                        textRow(r, kAttributes[pick(sizeof kAttributes)]);
                    } else {
                        std::copy_n(before.begin() + from * kColumns * 2, kColumns * 2,
                                    cells.begin() + r * kColumns * 2);
                    }
                }
                if (pick(2) == 0) {  // the bar stays where it was
                    const int bar = top + pick(bottom - top + 1);
                    for (int c = 1; c < kColumns - 1; ++c)
                        cells[(bar * kColumns + c) * 2 + 1] = 0x4F;
                }
                break;
            }
            case 2:  // a few cells here and there
                for (int k = pick(30); k >= 0; --k)
                    set(pick(kRows), pick(kColumns), kBytes[pick(sizeof kBytes)],
                        kAttributes[pick(sizeof kAttributes)]);
                break;
            case 3: {  // a box of blanks
                const int top = pick(kRows), left = pick(kColumns);
                const int bottom = top + pick(kRows - top), right = left + pick(kColumns - left);
                const uint8_t a = kAttributes[pick(sizeof kAttributes)];
                for (int r = top; r <= bottom; ++r)
                    for (int c = left; c <= right; ++c) set(r, c, ' ', a);
                break;
            }
            case 4:  // a bar moves: only the attributes of two rows change
                for (int k = 0; k < 2; ++k) {
                    const int r = pick(kRows);
                    const uint8_t a = kAttributes[pick(sizeof kAttributes)];
                    for (int c = 0; c < kColumns; ++c) cells[(r * kColumns + c) * 2 + 1] = a;
                }
                break;
            default:  // nothing changed
                break;
        }
    }

  private:
    static constexpr uint8_t kBytes[] = {'a',  'Z',  '0',  ' ',  ' ',  ' ',  ' ',  0xB3,
                                         0xBA, 0xCD, 0xC9, 0xBB, 0xB0, 0xDB, 0x10, 0x1E,
                                         0x80, 0xA0, 0xE1, 0xF8, 0x00, 0xFF, ';',  '~'};
    static constexpr uint8_t kAttributes[] = {0x07, 0x1E, 0x17, 0x70, 0x4F, 0x1F,
                                              0x8E, 0x31, 0x07, 0x09, 0x71};

    void set(int r, int c, uint8_t b, uint8_t a) {
        cells[(r * kColumns + c) * 2] = b;
        cells[(r * kColumns + c) * 2 + 1] = a;
    }
    void textRow(int r, uint8_t a) {
        const int length = pick(kColumns);
        for (int c = 0; c < kColumns; ++c)
            set(r, c, c < length ? kBytes[pick(sizeof kBytes)] : ' ', a);
    }

    std::mt19937 random_;

  public:
    std::vector<uint8_t> cells;
};

TEST_P(FrameWriterTest, TheTerminalShowsEveryFrameExactly) {
    struct Size {
        int columns, rows;
    };
    for (const Size size : {Size{80, 25}, Size{100, 30}}) {
        RandomScreens screens(1234);
        FrameWriter writer(strings, kRows, modelOf(strings, GetParam().pcColours), true);
        writer.resize(size.columns, size.rows);
        writer.forget();
        ScreenEmulator terminal(size.columns, size.rows, strings.autoMargins, strings.eatNewline,
                                strings.backColourErase);
        for (int step = 0; step < 300; ++step) {
            screens.change();
            const bool cursorShown = screens.pick(3) == 0;
            const int column = screens.pick(kColumns), row = screens.pick(kRows);
            expectShown(writer, terminal, screens.cells, cursorShown, column, row, size.columns,
                        size.rows,
                        "step " + std::to_string(step) + " in " + std::to_string(size.columns) +
                            " x " + std::to_string(size.rows));
            if (HasFatalFailure()) return;
        }
    }
}

// A screen reached frame by frame and the same screen drawn whole (after a resize or
// a shell) are the same cell for cell, down to what a terminal keeps of each blank:
// some (tmux) keep the colours a space was sent in, and only the background of an
// erased cell.
TEST_P(FrameWriterTest, TheSameScreenComesOutTheSameWhateverCameBefore) {
    RandomScreens screens(99);
    FrameWriter stepwise(strings, kRows, modelOf(strings, GetParam().pcColours), true);
    stepwise.resize(kColumns, kRows);
    stepwise.forget();
    ScreenEmulator stepped(kColumns, kRows, strings.autoMargins, strings.eatNewline,
                           strings.backColourErase);
    for (int step = 0; step < 200; ++step) {
        screens.change();
        std::string bytes;
        stepwise.frame(screens.cells.data(), false, 0, 0, bytes);
        stepped.feed(bytes);
        if (step % 20 != 19) continue;
        FrameWriter whole(strings, kRows, modelOf(strings, GetParam().pcColours), true);
        whole.resize(kColumns, kRows);
        whole.forget();
        ScreenEmulator drawn(kColumns, kRows, strings.autoMargins, strings.eatNewline,
                             strings.backColourErase);
        bytes.clear();
        whole.frame(screens.cells.data(), false, 0, 0, bytes);
        drawn.feed(bytes);
        for (int r = 0; r < kRows; ++r) {
            for (int c = 0; c < kColumns; ++c) {
                if (GetParam().bottomRightLeft && r == kRows - 1 && c == kColumns - 1) continue;
                ASSERT_EQ(stepped.at(r, c).glyph, drawn.at(r, c).glyph)
                    << "step " << step << ", cell " << r << "," << c;
                ASSERT_EQ(stepped.at(r, c).rendition, drawn.at(r, c).rendition)
                    << "step " << step << ", cell " << r << "," << c;
            }
        }
    }
}

// A framed list of 21 rows with the bar on its last row, scrolled by one row as a
// Down there does: the terminal scrolls the rows itself; the rows sent are the one
// the bar left and the one that came in.
TEST_P(FrameWriterTest, AScrolledListIsAScrollAndTwoRows) {
    if (strings.csr.empty()) GTEST_SKIP() << "no scrolling region";
    FrameWriter writer(strings, kRows, modelOf(strings, GetParam().pcColours), true);
    writer.resize(kColumns, kRows);
    writer.forget();
    std::vector<uint8_t> cells(kRows * kColumns * 2);
    auto draw = [&](int first) {
        for (int r = 0; r < kRows; ++r) {
            const bool pane = r >= 2 && r <= 22;
            // Lines of different texts and lengths, as a configuration file has them.
            static const char* const kWords[] = {"Address", "2:5020/9999",  "; a comment",
                                                 "Inbound", "C:\\FIDO\\IN", "SoundOf"};
            const int line = first + r;
            std::string text = std::to_string(line) + " " + kWords[line % 6];
            for (int w = 0; w < line % 4; ++w) text += std::string(" ") + kWords[(line + w) % 6];
            for (int c = 0; c < kColumns; ++c) {
                uint8_t b = ' ', a = 0x07;
                if (pane && (c == 0 || c == kColumns - 1)) {
                    b = 0xBA;
                    a = 0x1E;
                } else if (pane) {
                    b = c - 1 < static_cast<int>(text.size()) ? text[c - 1] : ' ';
                    a = r == 22 ? 0x4F : 0x17;
                }
                cells[(r * kColumns + c) * 2] = b;
                cells[(r * kColumns + c) * 2 + 1] = a;
            }
        }
    };
    std::string out;
    draw(0);
    writer.frame(cells.data(), false, 0, 0, out);
    ScreenEmulator terminal(kColumns, kRows, strings.autoMargins, strings.eatNewline,
                            strings.backColourErase);
    terminal.feed(out);
    out.clear();
    draw(1);
    writer.frame(cells.data(), false, 0, 0, out);
    terminal.feed(out);
    // The rows of the pane above the bar move up; the bar's row stays, its text changes.
    EXPECT_NE(out.find(tiparm(strings.csr.c_str(), 2, 21)), std::string::npos)
        << "no scrolling region set: " << out;
    // Two rows of at most 60 characters and their blanks, the scroll, the moves: a
    // repaint of the 21 rows would be several hundred bytes.
    EXPECT_LT(out.size(), 250u) << out;
    for (int r = 2; r <= 22; ++r) {
        const std::string number = std::to_string(r + 1) + " ";
        for (size_t c = 0; c < number.size(); ++c)
            EXPECT_EQ(terminal.at(r, static_cast<int>(c) + 1).glyph, std::string(1, number[c]))
                << "row " << r;
    }
}

// A frame like the last costs nothing; a row of one colour, sent whole, carries one
// SGR sequence, set once.
TEST_P(FrameWriterTest, RenditionsAreSentOnlyWhereTheyChange) {
    if (strings.setaf.empty() || strings.colours < 16) GTEST_SKIP() << "not a 16-colour terminal";
    FrameWriter writer(strings, kRows, modelOf(strings, GetParam().pcColours), true);
    writer.resize(kColumns, kRows);
    writer.forget();
    std::vector<uint8_t> cells(kRows * kColumns * 2);
    for (size_t i = 0; i < cells.size(); i += 2) {
        cells[i] = static_cast<uint8_t>('A' + i / 2 % 26);
        cells[i + 1] = 0x1E;
    }
    std::string out;
    writer.frame(cells.data(), false, 0, 0, out);
    size_t sgrs = 0;
    for (size_t at = out.find("\x1b["); at != std::string::npos; at = out.find("\x1b[", at + 1)) {
        size_t end = at + 2;
        while (end < out.size() &&
               (std::isdigit(static_cast<unsigned char>(out[end])) || out[end] == ';'))
            ++end;
        sgrs += end < out.size() && out[end] == 'm';
    }
    EXPECT_LE(sgrs, 2u) << "the colours sent again: " << out.substr(0, 200);
    std::string again;
    writer.frame(cells.data(), false, 0, 0, again);
    EXPECT_EQ(again, "");
}

// The PC's own colours wherever the terminal says it shows 24-bit colour (its
// description, $COLORTERM, or st, whose own description says so), unless the user
// keeps the terminal's palette; the ANSI colours elsewhere.
TEST(ColourModelTest, PcColoursWhereTheTerminalShowsTwentyFourBits) {
    struct Case {
        const char* term;
        const char* colourTerm;
        const char* palette;
        ColourModel want;
    };
    const Case cases[] = {
        {"xterm-256color", nullptr, nullptr, ColourModel::kSixteenColours},
        {"xterm-256color", "truecolor", nullptr, ColourModel::kPcColours},
        {"xterm-256color", "24bit", nullptr, ColourModel::kPcColours},
        {"xterm-256color", "truecolor", "terminal", ColourModel::kSixteenColours},
        {"xterm-256color", "rxvt-xpm", nullptr, ColourModel::kSixteenColours},
        {"xterm-256color", "truecolor", "pc", ColourModel::kPcColours},
        {"xterm", nullptr, nullptr, ColourModel::kEightColours},
        {"xterm", "truecolor", nullptr, ColourModel::kPcColours},
        {"xterm-direct", nullptr, nullptr, ColourModel::kPcColours},
        {"xterm-direct", nullptr, "terminal", ColourModel::kSixteenColours},
        {"xterm-kitty", nullptr, nullptr, ColourModel::kPcColours},
        {"st-256color", nullptr, nullptr, ColourModel::kPcColours},
        {"st-256color", nullptr, "terminal", ColourModel::kSixteenColours},
        {"linux", nullptr, nullptr, ColourModel::kEightColours},
        {"vt100", "truecolor", nullptr, ColourModel::kMonochrome},
        {"xterm-mono", "truecolor", nullptr, ColourModel::kMonochrome},
    };
    for (const Case& c : cases) {
        TerminalStrings strings;
        if (!TerminalStrings::load(c.term, strings)) {
            ADD_FAILURE() << "no terminfo description of " << c.term;
            continue;
        }
        EXPECT_EQ(colourModelFor(strings, c.colourTerm, c.palette, c.term), c.want)
            << c.term << " COLORTERM=" << (c.colourTerm ? c.colourTerm : "")
            << " MORVANTE_PALETTE=" << (c.palette ? c.palette : "");
    }
}

// The sixteen colours as a PC shows them.
TEST(ColourModelTest, PcColoursAreTheVgaTextPalette) {
    const uint32_t want[16] = {0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA,
                               0xAA5500, 0xAAAAAA, 0x555555, 0x5555FF, 0x55FF55, 0x55FFFF,
                               0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};
    for (int c = 0; c < 16; ++c) EXPECT_EQ(pcColourRgb(c), want[c]) << "colour " << c;
}

// Where the cursor cannot be hidden it goes to the first cell that shows nothing from
// the top row's right end: the end of the status text on the program's screens,
// whatever is open below; never onto text or an underlined blank.
TEST_P(FrameWriterTest, ACursorThatCannotBeHiddenCoversNothing) {
    if (!strings.civis.empty()) GTEST_SKIP() << "the terminal hides the cursor";
    struct Blank {
        int row, column;
        uint8_t attribute;
    };
    struct Case {
        const char* name;
        std::vector<Blank> blanks;
        int wantRow, wantColumn;
    };
    // 01h is underlined on a monochrome screen; in colour, blue on black.
    const bool underlines = modelOf(strings, GetParam().pcColours) == ColourModel::kMonochrome;
    const Case cases[] = {
        {"the status text's end", {{0, 79, 0x70}, {12, 40, 0x07}}, 0, 79},
        {"a blank inside", {{12, 40, 0x07}}, 12, 40},
        {"the first row first", {{3, 10, 0x07}, {20, 70, 0x07}}, 3, 10},
        {"an underlined blank passed",
         {{0, 79, 0x01}, {5, 5, 0x07}},
         underlines ? 5 : 0,
         underlines ? 5 : 79},
    };
    for (const Case& c : cases) {
        FrameWriter writer(strings, kRows, modelOf(strings, GetParam().pcColours), true);
        writer.resize(kColumns, kRows);
        writer.forget();
        std::vector<uint8_t> cells(kRows * kColumns * 2);
        for (size_t i = 0; i < cells.size(); i += 2) {
            cells[i] = static_cast<uint8_t>('a' + i / 2 % 26);
            cells[i + 1] = 0x1E;
        }
        for (const Blank& b : c.blanks) {
            cells[(b.row * kColumns + b.column) * 2] = ' ';
            cells[(b.row * kColumns + b.column) * 2 + 1] = b.attribute;
        }
        ScreenEmulator terminal(kColumns, kRows, strings.autoMargins, strings.eatNewline,
                                strings.backColourErase);
        // Shown at a cell of text first, then hidden: it must leave the text.
        for (const bool shown : {true, false}) {
            std::string out;
            writer.frame(cells.data(), shown, 7, 7, out);
            terminal.feed(out);
        }
        EXPECT_EQ(terminal.cursorRow(), c.wantRow) << c.name;
        EXPECT_EQ(terminal.cursorColumn(), c.wantColumn) << c.name;
    }
}

const Terminal kTerminals[] = {
    {"xterm_256color", "xterm-256color", nullptr},
    {"xterm", "xterm", nullptr},
    {"screen_256color", "screen-256color", nullptr},
    {"screen", "screen", nullptr},
    {"tmux_256color", "tmux-256color", nullptr},
    {"linux", "linux", nullptr},
    {"vt100", "vt100", nullptr},
    {"xterm_mono", "xterm-mono", nullptr},
    // Writing the last column wraps at once, and the bottom-right cell would scroll.
    {"without_xenl", "xterm-256color", [](TerminalStrings& s) { s.eatNewline = false; }},
    {"without_xenl_and_rmam", "xterm-256color",
     [](TerminalStrings& s) {
         s.eatNewline = false;
         s.rmam.clear();
     },
     true},
    // The PC's own colours, as sent where the terminal shows 24-bit colour.
    {"xterm_256color_pc_colours", "xterm-256color", nullptr, false, true},
    {"linux_pc_colours", "linux", nullptr, false, true},
    // A direct-colour description: its setaf takes RGB values, not palette indexes.
    {"xterm_direct", "xterm-direct", nullptr},
    // The fewest moves: absolute addressing only.
    {"cup_only", "xterm-256color",
     [](TerminalStrings& s) {
         s.hpa = s.vpa = s.cuf = s.cub = s.cuu = s.cud = s.cuf1 = s.cub1 = s.cuu1 = s.ech = s.el =
             "";
         s.indn = s.rin = "";
     }},
};

INSTANTIATE_TEST_SUITE_P(Terms, FrameWriterTest, ::testing::ValuesIn(kTerminals),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace platform
