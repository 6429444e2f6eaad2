// A small terminal for the tests of the frame writer: it plays the bytes a program
// sends as an xterm-like terminal would (cursor addressing and moves, scrolling
// regions and scrolls, erasing, SGR renditions, the line-drawing set by ESC ( 0 or
// by SO/SI, UTF-8, auto margins with or without the xenl glitch) and keeps the
// cells it shows. A sequence it does not know is recorded as an error, so that a
// test sees bytes no terminal here was meant to get.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/frame_writer.h"

// Turns a byte stream into a grid of cells and a cursor, so a test can check what the frame
// writer's output would show. feed passes each byte to take, a state machine whose state_, params_
// and partial UTF-8 character persist between calls, so a sequence may be split across feeds.
// Escape and CSI sequences go to escape and csi, which move the cursor, set the scrolling region,
// erase through blank or change the rendition through sgr. Text goes to print, which handles the
// deferred wrap and calls lineFeed, which scrolls only the rows from top_ to bottom_. Unknown
// input is appended to errors_ and otherwise ignored.
class ScreenEmulator {
  public:
    struct Cell {
        std::string glyph = " ";  // UTF-8 text, or "acs:" and the line-set byte
        platform::Rendition rendition;
    };

    // The scrolling region starts as the whole screen (top_ 0, bottom_ rows - 1), and every cell
    // starts as a space in the default rendition.
    ScreenEmulator(int columns, int rows, bool autoMargins, bool eatNewline, bool backColourErase)
        : columns_(columns),
          rows_(rows),
          autoMargins_(autoMargins),
          eatNewline_(eatNewline),
          bce_(backColourErase),
          cells_(static_cast<size_t>(columns) * rows),
          bottom_(rows - 1) {}

    void feed(const std::string& bytes) {
        for (unsigned char b : bytes) take(b);
    }

    // Cells are stored row by row with no bounds check: on 80 columns, row 2 column 5 is index
    // 165.
    const Cell& at(int row, int column) const {
        return cells_[static_cast<size_t>(row) * columns_ + column];
    }
    int cursorRow() const { return row_; }
    int cursorColumn() const { return column_; }
    bool cursorVisible() const { return cursorVisible_; }
    const std::string& errors() const { return errors_; }

  private:
    Cell& cell(int row, int column) { return cells_[static_cast<size_t>(row) * columns_ + column]; }

    // An erased cell is a space; with back-colour erase it takes only the current background, and
    // the foreground and attributes stay default.
    Cell blank() const {
        Cell c;
        if (bce_) c.rendition.background = rendition_.background;
        return c;
    }

    void take(unsigned char b) {
        switch (state_) {
            case State::kGround:
                break;
            case State::kEscape:
                escape(b);
                return;
            case State::kCharset:
                // Any designation byte other than '0' selects the normal set for that slot, so ESC
                // ( B switches the line set off.
                if (charsetSlot_ == 0) g0LineSet_ = b == '0';
                if (charsetSlot_ == 1) g1LineSet_ = b == '0';
                state_ = State::kGround;
                return;
            case State::kCsi:
                // Parameter and intermediate bytes (0x20 to 0x3F) are collected; the first byte
                // outside that range ends the sequence as its final byte.
                if ((b >= 0x30 && b <= 0x3F) || (b >= 0x20 && b <= 0x2F)) {
                    params_ += static_cast<char>(b);
                } else {
                    csi(static_cast<char>(b));
                    state_ = State::kGround;
                }
                return;
        }
        if (utf8Left_ > 0) {
            // A byte that is not a continuation is logged but still counted, so the glyph is
            // printed once the expected number of bytes has arrived.
            if ((b & 0xC0) != 0x80) error("broken UTF-8");
            utf8_ += static_cast<char>(b);
            if (--utf8Left_ == 0) print(utf8_);
            return;
        }
        if (b == 0x1B) {
            state_ = State::kEscape;
        } else if (b == '\r') {
            column_ = 0;
            // A carriage return cancels a deferred wrap, so CR LF after text that filled the last
            // column moves down only one row.
            pending_ = false;
        } else if (b == '\n') {
            lineFeed();
        } else if (b == '\b') {
            if (column_ > 0) --column_;
            pending_ = false;
        } else if (b == 0x0E) {
            shifted_ = true;
        } else if (b == 0x0F) {
            shifted_ = false;
        } else if (b < 0x20 || b == 0x7F) {
            error("control " + std::to_string(b));
        } else if (b < 0x80) {
            const bool lineSet = shifted_ ? g1LineSet_ : g0LineSet_;
            // Printable ASCII under the active line set is stored tagged, so 'q' becomes "acs:q"
            // rather than the letter.
            print(lineSet ? std::string("acs:") + static_cast<char>(b)
                          : std::string(1, static_cast<char>(b)));
        } else {
            utf8_ = static_cast<char>(b);
            // The lead byte sets how many continuation bytes follow: 0xE2 expects 2 more, 0xF0 and
            // above expect 3, and anything lower expects 1.
            utf8Left_ = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : 1;
        }
    }

    void escape(unsigned char b) {
        // The state returns to ground first, so an unknown escape consumes only its one byte after
        // ESC.
        state_ = State::kGround;
        switch (b) {
            case '[':
                state_ = State::kCsi;
                params_.clear();
                return;
            case '(':
            case ')':
                state_ = State::kCharset;
                charsetSlot_ = b == '(' ? 0 : 1;
                return;
            case 'D':
                lineFeed();
                return;
            case 'M':
                // Reverse index scrolls the region down only when the cursor is on its top row;
                // elsewhere it moves up, stopping at row 0.
                if (row_ == top_)
                    scrollDown(1);
                else if (row_ > 0)
                    --row_;
                pending_ = false;
                return;
            case '=':
            case '>':
                return;  // keypad modes
            default:
                error(std::string("ESC ") + static_cast<char>(b));
        }
    }

    // A missing parameter becomes -1, so "5;;7" gives {5, -1, 7} and an empty string gives {-1};
    // other bytes are skipped. The result is never empty, so csi can read n[0].
    std::vector<int> numbers(const std::string& p) const {
        std::vector<int> out;
        int value = -1;
        for (char c : p) {
            if (c >= '0' && c <= '9') {
                value = (value < 0 ? 0 : value * 10) + (c - '0');
            } else if (c == ';') {
                out.push_back(value);
                value = -1;
            }
        }
        out.push_back(value);
        return out;
    }

    void csi(char final) {
        // Private sequences are parsed without their prefix byte; only modes 7 (auto wrap) and 25
        // (cursor visible) change state, so CSI ?25;7l hides the cursor and turns wrapping off.
        if (!params_.empty() && (params_[0] == '?' || params_[0] == '>' || params_[0] == '<')) {
            const std::vector<int> n = numbers(params_.substr(1));
            if (params_[0] == '?' && (final == 'h' || final == 'l')) {
                for (int mode : n) {
                    if (mode == 7) autoWrap_ = final == 'h';
                    if (mode == 25) cursorVisible_ = final == 'h';
                }
            }
            return;  // the other private modes (alternate screen, mouse, keys) show nothing here
        }
        const std::vector<int> n = numbers(params_);
        const int first = n[0];
        // A missing or zero count means 1, so CSI A moves up one row.
        const int count = first <= 0 ? 1 : first;
        switch (final) {
            case 'H':
            case 'f':
                // Positions are 1-based and clamped to the screen, not to the scrolling region:
                // CSI 5;10H puts the cursor at row 4, column 9.
                row_ = std::min(rows_ - 1, (first <= 0 ? 1 : first) - 1);
                column_ = std::min(columns_ - 1, (n.size() > 1 && n[1] > 0 ? n[1] : 1) - 1);
                break;
            case 'A':
                // Moving up stops at top_ when the cursor starts inside or below the region,
                // otherwise at row 0; moving down mirrors this with bottom_.
                row_ = std::max(row_ >= top_ ? top_ : 0, row_ - count);
                break;
            case 'B':
                row_ = std::min(row_ <= bottom_ ? bottom_ : rows_ - 1, row_ + count);
                break;
            case 'C':
                column_ = std::min(columns_ - 1, column_ + count);
                break;
            case 'D':
                column_ = std::max(0, column_ - count);
                break;
            case 'G':
                column_ = std::min(columns_ - 1, count - 1);
                break;
            case 'd':
                row_ = std::min(rows_ - 1, count - 1);
                break;
            case 'r':
                // Setting the region homes the cursor; CSI r with no parameters restores the whole
                // screen.
                top_ = (first <= 0 ? 1 : first) - 1;
                bottom_ = (n.size() > 1 && n[1] > 0 ? n[1] : rows_) - 1;
                row_ = column_ = 0;
                break;
            case 'S':
                scrollUp(count);
                break;
            case 'T':
                scrollDown(count);
                break;
            case 'X':
                // Erasing characters blanks count cells from the cursor, clamped to the line's
                // end, and does not move the cursor.
                for (int c = column_; c < std::min(columns_, column_ + count); ++c)
                    cell(row_, c) = blank();
                break;
            case 'K':
                // Only erasing to the end of the line is expected; another parameter is logged and
                // the line is still cleared from the cursor.
                if (first > 0) error("EL " + std::to_string(first));
                for (int c = column_; c < columns_; ++c) cell(row_, c) = blank();
                break;
            case 'J':
                // ED 2 clears the whole screen and ED 0 clears from the cursor to the end; ED 1 is
                // logged and erases nothing.
                if (first == 2 || first <= 0) {
                    const size_t from =
                        first == 2 ? 0 : static_cast<size_t>(row_) * columns_ + column_;
                    for (size_t i = from; i < cells_.size(); ++i) cells_[i] = blank();
                } else {
                    error("ED " + std::to_string(first));
                }
                break;
            case 'm':
                sgr(n);
                break;
            case 'h':
            case 'l':
            case 't':
            case 'c':
                break;  // screen's cursor modes, window operations, the console's cursor shape
            default:
                error(std::string("CSI ") + params_ + final);
                return;
        }
        // Every handled final cancels a deferred wrap; an unknown final returns earlier and leaves
        // it pending.
        pending_ = false;
    }

    void sgr(const std::vector<int>& n) {
        for (size_t i = 0; i < n.size(); ++i) {
            // A missing parameter counts as 0, so CSI m resets the rendition.
            const int p = n[i] < 0 ? 0 : n[i];
            platform::Rendition& r = rendition_;
            if (p == 0) {
                r = platform::Rendition{};
            } else if (p == 1) {
                r.bold = true;
            } else if (p == 4) {
                r.underline = true;
            } else if (p == 5) {
                r.blink = true;
            } else if (p == 7) {
                r.reverse = true;
            } else if (p >= 30 && p <= 37) {
                // The eight normal colours are 0 to 7 and the bright ones 8 to 15, so SGR 91
                // stores foreground 9.
                r.foreground = static_cast<int16_t>(p - 30);
            } else if (p == 39) {
                r.foreground = -1;
            } else if (p >= 40 && p <= 47) {
                r.background = static_cast<int16_t>(p - 40);
            } else if (p == 49) {
                r.background = -1;
            } else if (p >= 90 && p <= 97) {
                r.foreground = static_cast<int16_t>(p - 90 + 8);
            } else if (p >= 100 && p <= 107) {
                r.background = static_cast<int16_t>(p - 100 + 8);
            } else if ((p == 38 || p == 48) && i + 2 < n.size() && n[i + 1] == 5) {
                (p == 38 ? r.foreground : r.background) = static_cast<int16_t>(n[i + 2]);
                i += 2;
            } else if ((p == 38 || p == 48) && i + 4 < n.size() && n[i + 1] == 2) {
                // 24-bit colour: kept as the ANSI number of the PC colour it is.
                const int colour = pcColourOf(n[i + 2], n[i + 3], n[i + 4]);
                // A colour matching no table entry is logged, and -1 is stored, the value SGR 39
                // or 49 gives.
                if (colour < 0) error("RGB colour of no PC colour");
                (p == 38 ? r.foreground : r.background) = static_cast<int16_t>(colour);
                i += 4;
            } else if (p == 10) {
                // the Linux console's primary font
            } else {
                error("SGR " + std::to_string(p));
            }
        }
    }

    // The ANSI number (0-15) of the PC colour shown as red, green, blue, or -1.
    static int pcColourOf(int red, int green, int blue) {
        // A PC's text screen, in PC order: blue in bit 0, red in bit 2.
        static constexpr int kPc[16][3] = {
            {0x00, 0x00, 0x00}, {0x00, 0x00, 0xAA}, {0x00, 0xAA, 0x00}, {0x00, 0xAA, 0xAA},
            {0xAA, 0x00, 0x00}, {0xAA, 0x00, 0xAA}, {0xAA, 0x55, 0x00}, {0xAA, 0xAA, 0xAA},
            {0x55, 0x55, 0x55}, {0x55, 0x55, 0xFF}, {0x55, 0xFF, 0x55}, {0x55, 0xFF, 0xFF},
            {0xFF, 0x55, 0x55}, {0xFF, 0x55, 0xFF}, {0xFF, 0xFF, 0x55}, {0xFF, 0xFF, 0xFF},
        };
        // Only an exact match counts; there is no nearest colour.
        for (int pc = 0; pc < 16; ++pc) {
            if (kPc[pc][0] != red || kPc[pc][1] != green || kPc[pc][2] != blue) continue;
            // Bits 0 and 2 trade places and bits 1 and 3 stay: PC 1 becomes 4, PC 4 becomes 1, and
            // PC 9 becomes 12.
            const int swapped = (pc & 1) << 2 | (pc & 2) | (pc & 4) >> 2;  // ANSI: red in bit 0
            return swapped | (pc & 8);
        }
        return -1;
    }

    void print(const std::string& glyph) {
        // A deferred wrap takes place only if wrapping is still on; otherwise the glyph overwrites
        // the last column.
        if (pending_ && autoWrap_) {
            column_ = 0;
            lineFeed();
        }
        pending_ = false;
        cell(row_, column_) = Cell{glyph, rendition_};
        if (column_ + 1 < columns_) {
            ++column_;
        } else if (autoMargins_ && autoWrap_) {
            if (eatNewline_) {
                pending_ = true;
            } else {
                column_ = 0;
                lineFeed();
            }
        }
    }

    void lineFeed() {
        pending_ = false;
        // Only the region's bottom row scrolls; a cursor below the region moves down to the last
        // row and then stays without scrolling.
        if (row_ == bottom_)
            scrollUp(1);
        else if (row_ + 1 < rows_)
            ++row_;
    }

    // Only rows top_ to bottom_ move, one line per pass, each new bottom row filled by blank.
    void scrollUp(int n) {
        for (int i = 0; i < n; ++i) {
            for (int r = top_; r < bottom_; ++r)
                for (int c = 0; c < columns_; ++c) cell(r, c) = cell(r + 1, c);
            for (int c = 0; c < columns_; ++c) cell(bottom_, c) = blank();
        }
    }

    void scrollDown(int n) {
        for (int i = 0; i < n; ++i) {
            for (int r = bottom_; r > top_; --r)
                for (int c = 0; c < columns_; ++c) cell(r, c) = cell(r - 1, c);
            for (int c = 0; c < columns_; ++c) cell(top_, c) = blank();
        }
    }

    // Each entry ends in "; ", so an empty string means no unexpected bytes were seen.
    void error(const std::string& what) { errors_ += what + "; "; }

    enum class State { kGround, kEscape, kCharset, kCsi };

    int columns_, rows_;
    bool autoMargins_, eatNewline_, bce_;
    std::vector<Cell> cells_;
    int row_ = 0, column_ = 0;
    bool pending_ = false;  // the last column written: the next character wraps first
    bool autoWrap_ = true;
    // bottom_ is set in the constructor to the last row.
    int top_ = 0, bottom_;
    platform::Rendition rendition_;
    bool g0LineSet_ = false, g1LineSet_ = false, shifted_ = false;
    bool cursorVisible_ = true;
    State state_ = State::kGround;
    // Which slot the pending designation byte sets: 0 for G0 after ESC (, 1 for G1 after ESC ).
    int charsetSlot_ = 0;
    // The bytes between CSI and its final byte, including any private prefix.
    std::string params_;
    std::string utf8_;
    int utf8Left_ = 0;
    std::string errors_;
};
