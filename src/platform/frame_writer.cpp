#include "platform/frame_writer.h"

#include <term.h>
// term.h names every capability as a macro; these collide with ordinary words.
#undef columns
#undef lines
#undef buttons
#include <wchar.h>

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <utility>

#include "platform/cp437.h"
#include "platform/terminal_glyphs.h"

namespace platform {

namespace {

constexpr int kColumns = 80;

// PC colour number to ANSI: the PC has blue in bit 0 and red in bit 2, ANSI the
// reverse. The table is its own inverse.
constexpr int16_t kAnsi[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// What a PC's text screen shows for each colour number (the VGA's text palette:
// brown is dark yellow with half its green).
constexpr uint32_t kPcRgb[16] = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};

// A string capability with its padding ("$<50>", a pause for tputs that would reach
// the screen as text) taken out; empty when the terminal has none.
std::string capability(const char* name) {
    const char* s = tigetstr(name);
    // (char*)-1 is tigetstr's own answer for a name that is no string capability.
    // NOLINTNEXTLINE(performance-no-int-to-ptr)
    if (s == nullptr || s == reinterpret_cast<const char*>(-1)) return {};
    std::string bytes = s;
    for (size_t at = bytes.find("$<"); at != std::string::npos; at = bytes.find("$<", at)) {
        const size_t end = bytes.find('>', at);
        if (end == std::string::npos) break;
        bytes.erase(at, end - at + 1);
    }
    return bytes;
}

bool flag(const char* name) {
    return tigetflag(name) > 0;
}

// Adjacent SGR sequences ("\e[93m\e[44m") joined into one ("\e[93;44m"); an empty
// parameter list is 0. Other sequences stay as they are.
void joinSgr(std::string& s) {
    std::string out;
    out.reserve(s.size());
    size_t i = 0;
    bool openSgr = false;  // out ends with an SGR whose closing "m" is held back
    while (i < s.size()) {
        if (s[i] == '\x1b' && i + 1 < s.size() && s[i + 1] == '[') {
            size_t j = i + 2;
            while (j < s.size() && ((s[j] >= '0' && s[j] <= '9') || s[j] == ';')) ++j;
            if (j < s.size() && s[j] == 'm') {
                std::string_view params(s.data() + i + 2, j - i - 2);
                if (params.empty()) params = "0";
                if (openSgr) {
                    out += ';';
                } else {
                    out += "\x1b[";
                }
                out += params;
                openSgr = true;
                i = j + 1;
                continue;
            }
        }
        if (openSgr) out += 'm';
        openSgr = false;
        out += s[i++];
    }
    if (openSgr) out += 'm';
    s.swap(out);
}

}  // namespace

bool TerminalStrings::load(const char* term, TerminalStrings& out) {
    TERMINAL* const running = cur_term;
    int error = 0;
    if (setupterm(term, -1, &error) != 0) {  // OK
        set_curterm(running);
        return false;
    }
    out.cup = capability("cup");
    out.hpa = capability("hpa");
    out.vpa = capability("vpa");
    out.cuf = capability("cuf");
    out.cub = capability("cub");
    out.cuu = capability("cuu");
    out.cud = capability("cud");
    out.cuf1 = capability("cuf1");
    out.cub1 = capability("cub1");
    out.cuu1 = capability("cuu1");
    out.cud1 = capability("cud1");
    out.home = capability("home");
    out.clear = capability("clear");
    out.ech = capability("ech");
    out.el = capability("el");
    out.csr = capability("csr");
    out.ind = capability("ind");
    out.indn = capability("indn");
    out.ri = capability("ri");
    out.rin = capability("rin");
    out.sgr0 = capability("sgr0");
    out.bold = capability("bold");
    out.blink = capability("blink");
    out.rev = capability("rev");
    out.smul = capability("smul");
    out.setaf = capability("setaf");
    out.setab = capability("setab");
    out.setf = capability("setf");
    out.setb = capability("setb");
    out.smacs = capability("smacs");
    out.rmacs = capability("rmacs");
    out.enacs = capability("enacs");
    out.acsc = capability("acsc");
    out.rmam = capability("rmam");
    out.smam = capability("smam");
    out.civis = capability("civis");
    out.cnorm = capability("cnorm");
    out.smcup = capability("smcup");
    out.rmcup = capability("rmcup");
    out.smkx = capability("smkx");
    out.rmkx = capability("rmkx");
    out.clearScrollback = capability("E3");
    out.kmous = capability("kmous");
    out.colours = std::max(0, tigetnum("colors"));
    // RGB (ncurses' direct-colour entries: a flag, or the bits of each colour) and
    // Tc (tmux's extension, which kitty's and st's own descriptions carry).
    out.directColour = flag("RGB") || tigetnum("RGB") > 0 || flag("Tc");
    out.autoMargins = flag("am");
    out.eatNewline = flag("xenl");
    out.backColourErase = flag("bce");
    del_curterm(cur_term);
    set_curterm(running);
    return true;
}

Rendition renditionOf(uint8_t attribute, ColourModel model) {
    const int fg = attribute & 0x0F;
    const int bg = (attribute >> 4) & 0x07;
    Rendition r;
    r.blink = (attribute & 0x80) != 0;
    switch (model) {
        case ColourModel::kMonochrome:
            // As a monochrome adapter shows colour attributes.
            if (bg == 7)
                r.reverse = true;
            else if ((fg & 7) == 1)
                r.underline = true;
            r.bold = (fg & 8) != 0;
            break;
        case ColourModel::kEightColours:
            r.foreground = kAnsi[fg & 7];
            r.background = kAnsi[bg];
            r.bold = (fg & 8) != 0;  // bright is bold
            break;
        case ColourModel::kSixteenColours:
        case ColourModel::kPcColours:
            r.foreground = static_cast<int16_t>(kAnsi[fg & 7] + (fg & 8));
            r.background = kAnsi[bg];
            break;
    }
    return r;
}

uint32_t pcColourRgb(int pcColour) {
    return kPcRgb[pcColour & 15];
}

namespace {

bool equals(const char* text, std::string_view word) {
    return text != nullptr && word == text;
}

// Whether the terminal shows colours given as 24-bit values: its description says
// so, or the emulator does ($COLORTERM, which kitty, alacritty and the VTE
// terminals set). st takes them too; its own description says so (Tc), the copy of
// it that ncurses carries does not.
bool showsDirectColour(const TerminalStrings& strings, const char* colourTerm,
                       const char* termName) {
    if (strings.directColour || equals(colourTerm, "truecolor") || equals(colourTerm, "24bit"))
        return true;
    const std::string_view term = termName ? termName : "";
    return term == "st" || term.starts_with("st-");
}

}  // namespace

ColourModel colourModelFor(const TerminalStrings& strings, const char* colourTerm,
                           const char* palette, const char* termName) {
    const bool setsColours = (!strings.setaf.empty() && !strings.setab.empty()) ||
                             (!strings.setf.empty() && !strings.setb.empty());
    if (!setsColours || strings.colours < 8) return ColourModel::kMonochrome;
    if (!equals(palette, "terminal") && showsDirectColour(strings, colourTerm, termName))
        return ColourModel::kPcColours;
    return strings.colours >= 16 ? ColourModel::kSixteenColours : ColourModel::kEightColours;
}

FrameWriter::FrameWriter(TerminalStrings strings, int rows, ColourModel model, bool utf8)
    : s_(std::move(strings)), rows_(rows), model_(model) {
    if (s_.cud1.empty()) s_.cud1.assign(1, '\n');
    shows_.assign(static_cast<size_t>(rows_) * kColumns, kUnknown);
    want_.assign(shows_.size(), 0);
    termRows_ = rows_;
    buildGlyphs(utf8);
    buildRenditions();
    for (int a = 0; a < 256; ++a) erasable_[a] = erasable(static_cast<uint8_t>(a));
    for (int b = 0; b < 256; ++b) blank_[b] = glyphs_[b].blank;
    shownKnown_.assign(static_cast<size_t>(rows_), 0);
    lastCells_.assign(shows_.size() * 2, 0);
    previousCells_ = lastCells_;
    previousWant_ = want_;
    changed_.assign(static_cast<size_t>(rows_), 0);
    wantedHashes_.assign(static_cast<size_t>(rows_), 0);
    previousHashes_ = wantedHashes_;
    shownHashes_.assign(static_cast<size_t>(rows_), 0);

    shifts_.assign(static_cast<size_t>(rows_) * 2, 0);
    knownRows_.assign(static_cast<size_t>(rows_), 0);
    knownHashes_.assign(static_cast<size_t>(rows_), 0);
    // Every parameter a frame gives falls in these, but for a scrolling region of a
    // terminal taller than the screen: cursor addresses by row and column, regions
    // by top and bottom row, the others (counts, rows, columns, colours) up to 255.
    for (ParmTable& table : parmTables_) table.height = 256;
    parmTables_[static_cast<size_t>(Parm::kCup)] = {rows_, kColumns, {}};
    parmTables_[static_cast<size_t>(Parm::kCsr)] = {rows_, rows_, {}};
}

// What to send for each code-page byte: its UTF-8 form where the terminal takes it,
// else a letter of the line-drawing set or an ASCII look-alike.
void FrameWriter::buildGlyphs(bool utf8) {
    // The line-drawing set: what to send for each VT100 letter.
    char lineSet[128] = {};
    if (!s_.smacs.empty())
        for (size_t i = 0; i + 1 < s_.acsc.size(); i += 2)
            if (static_cast<unsigned char>(s_.acsc[i]) < 128)
                lineSet[static_cast<unsigned char>(s_.acsc[i])] = s_.acsc[i + 1];
    for (int b = 0; b < 256; ++b) {
        Glyph& g = glyphs_[b];
        const auto byte = static_cast<uint8_t>(b);
        if (utf8) {
            const char32_t ch = cp437ToUnicode(byte);
            if (wcwidth(static_cast<wchar_t>(ch)) == 1) {
                std::string bytes;
                appendUtf8(bytes, ch);
                std::memcpy(g.bytes, bytes.data(), std::min<size_t>(bytes.size(), 4));
                g.length = static_cast<uint8_t>(std::min<size_t>(bytes.size(), 4));
                continue;
            }
        }
        if (const char letter = lineSetLetter(byte);
            letter != 0 && lineSet[static_cast<unsigned char>(letter)]) {
            g.bytes[0] = lineSet[static_cast<unsigned char>(letter)];
            g.lineSet = true;
        } else {
            g.bytes[0] = asciiFallback(byte);
        }
        g.length = 1;
    }
    for (Glyph& g : glyphs_) g.blank = g.length == 1 && g.bytes[0] == ' ' && !g.lineSet;
}

void FrameWriter::buildRenditions() {
    for (int a = 0; a < 256; ++a) {
        // Only what the terminal can show (xterm-mono has no blink).
        Rendition& r = renditions_[a];
        r = renditionOf(static_cast<uint8_t>(a), model_);
        r.bold = r.bold && !s_.bold.empty();
        r.blink = r.blink && !s_.blink.empty();
        r.reverse = r.reverse && !s_.rev.empty();
        r.underline = r.underline && !s_.smul.empty();
    }
}

void FrameWriter::resize(int columns, int rows) {
    termColumns_ = columns;
    termRows_ = rows;
}

void FrameWriter::forget() {
    cleared_ = true;
}

namespace {

// The string of each of the frame writer's parameterised capabilities, in the
// order of FrameWriter::Parm.
constexpr std::string TerminalStrings::*kParmStrings[] = {
    &TerminalStrings::cup,   &TerminalStrings::hpa,  &TerminalStrings::vpa,
    &TerminalStrings::cuf,   &TerminalStrings::cub,  &TerminalStrings::cuu,
    &TerminalStrings::cud,   &TerminalStrings::ech,  &TerminalStrings::csr,
    &TerminalStrings::indn,  &TerminalStrings::rin,  &TerminalStrings::setaf,
    &TerminalStrings::setab, &TerminalStrings::setf, &TerminalStrings::setb,
};

std::string workedOut(const std::string& cap, int a, int b) {
    const char* text = b < 0 ? tiparm(cap.c_str(), a) : tiparm(cap.c_str(), a, b);
    return text ? text : "";
}

}  // namespace

std::string_view FrameWriter::parm(Parm which, int a, int b) const {
    const auto index = static_cast<size_t>(which);
    const std::string& cap = s_.*kParmStrings[index];
    if (cap.empty()) return {};
    ParmTable& table = parmTables_[index];
    const int second = b < 0 ? 0 : b;
    if (a >= 0 && a < table.height && second < table.width) {
        if (table.entries.empty())
            table.entries.resize(static_cast<size_t>(table.height) *
                                 static_cast<size_t>(table.width));
        std::string_view& entry =
            table.entries[static_cast<size_t>(a) * static_cast<size_t>(table.width) +
                          static_cast<size_t>(second)];
        if (entry.data() == nullptr) entry = store_.emplace_back(workedOut(cap, a, b));
        return entry;
    }
    const uint64_t key = static_cast<uint64_t>(index) << 32 |
                         static_cast<uint64_t>(a & 0xFFFF) << 16 |
                         static_cast<uint64_t>(b & 0xFFFF);
    if (auto it = outside_.find(key); it != outside_.end()) return it->second;
    return outside_.emplace(key, workedOut(cap, a, b)).first->second;
}

std::string FrameWriter::glyph(uint8_t byte, bool& lineSet) const {
    lineSet = glyphs_[byte].lineSet;
    return {glyphs_[byte].bytes, glyphs_[byte].length};
}

// ---- renditions -------------------------------------------------------------------

void FrameWriter::setRendition(const Rendition& want, bool lineSet, std::string& out) {
    if (!renditionKnown_ || !(rendition_ == want)) {
        std::string seq;
        Rendition now = rendition_;
        // No terminal has a string that takes away one attribute: all go, then the
        // wanted ones come back with the colours.
        if (!renditionKnown_ || (now.bold && !want.bold) || (now.blink && !want.blink) ||
            (now.reverse && !want.reverse) || (now.underline && !want.underline) ||
            (want.foreground < 0 && now.foreground >= 0) ||
            (want.background < 0 && now.background >= 0)) {
            seq += s_.sgr0;
            now = Rendition{};
            lineSet_ = false;  // every sgr0 ends the line-drawing set too
        }
        if (want.bold && !now.bold) seq += s_.bold;
        if (want.blink && !now.blink) seq += s_.blink;
        if (want.reverse && !now.reverse) seq += s_.rev;
        if (want.underline && !now.underline) seq += s_.smul;
        if (want.foreground >= 0 && want.foreground != now.foreground)
            appendColour(true, want.foreground, seq);
        if (want.background >= 0 && want.background != now.background)
            appendColour(false, want.background, seq);
        joinSgr(seq);
        out += seq;
        rendition_ = want;
        renditionKnown_ = true;
    }
    if (lineSet != lineSet_) {
        out += lineSet ? s_.smacs : s_.rmacs;
        lineSet_ = lineSet;
    }
}

// The sequence that sets the foreground or background to an ANSI colour 0-15.
void FrameWriter::appendColour(bool foreground, int ansi, std::string& seq) const {
    if (model_ == ColourModel::kPcColours) {
        const uint32_t rgb = kPcRgb[kAnsi[ansi & 7] + (ansi & 8)];
        char text[24];
        const int n = std::snprintf(text, sizeof text, "\x1b[%d;2;%u;%u;%um", foreground ? 38 : 48,
                                    rgb >> 16, rgb >> 8 & 0xFF, rgb & 0xFF);
        seq.append(text, static_cast<size_t>(n));
        return;
    }
    // A direct-colour description's setaf takes an RGB value, not a palette
    // index: the palette's colours go by their own numbers (30-37, 90-97).
    if (s_.directColour && s_.colours > 256) {
        seq += "\x1b[";
        seq += std::to_string((ansi & 8 ? 90 : 30) + (foreground ? 0 : 10) + (ansi & 7));
        seq += 'm';
        return;
    }
    // setf and setb count colours in the PC's order, which the table turns back to.
    if (foreground)
        seq += s_.setaf.empty() ? parm(Parm::kSetf, kAnsi[ansi & 7] + (ansi & 8))
                                : parm(Parm::kSetaf, ansi);
    else
        seq += s_.setab.empty() ? parm(Parm::kSetb, kAnsi[ansi & 7]) : parm(Parm::kSetab, ansi);
}

// A blank the terminal can erase to: the background of the erased cells is the
// cell's own (bce), or the cell is the terminal's default (monochrome, no attribute
// that shows on a blank).
bool FrameWriter::erasable(uint8_t attribute) const {
    const Rendition& r = renditions_[attribute];
    if (r.reverse || r.underline) return false;
    return model_ == ColourModel::kMonochrome || s_.backColourErase;
}

// ---- the cursor -------------------------------------------------------------------

namespace {

// A part of a cursor move: one string, sent some times.
struct Part {
    std::string_view text;
    int times = 0;
    size_t size() const { return text.size() * static_cast<size_t>(times); }
    void appendTo(std::string& out) const {
        for (int i = 0; i < times; ++i) out += text;
    }
};

constexpr std::string_view kCarriageReturn = "\r";

// The shorter of best and candidate, where candidate can be sent at all.
void shorter(Part& best, bool& found, Part candidate) {
    if (candidate.text.empty() || candidate.times <= 0) return;
    if (!found || candidate.size() < best.size()) best = candidate;
    found = true;
}

}  // namespace

void FrameWriter::moveTo(int row, int column, std::string& out) {
    if (cursorRow_ == row && cursorColumn_ == column) return;
    const std::string_view address = parm(Parm::kCup, row, column);
    if (cursorRow_ < 0) {
        out += address;
        cursorRow_ = row;
        cursorColumn_ = column;
        return;
    }
    // To the row, the column kept.
    Part vertical;
    bool canVertical = row == cursorRow_;
    if (!canVertical) {
        const int n = std::abs(row - cursorRow_);
        const bool down = row > cursorRow_;
        if (n <= 4) shorter(vertical, canVertical, {down ? s_.cud1 : s_.cuu1, n});
        shorter(vertical, canVertical, {parm(down ? Parm::kCud : Parm::kCuu, n), 1});
        shorter(vertical, canVertical, {parm(Parm::kVpa, row), 1});
    }
    // To the column on that row: one part, or a carriage return and a move right.
    Part horizontal;
    bool canHorizontal = column == cursorColumn_;
    Part fromLeft;  // after a carriage return, which works from anywhere (the last
                    // column where the next character would wrap included)
    bool canFromLeft = false;
    if (!canHorizontal) {
        if (column == 0) shorter(horizontal, canHorizontal, {kCarriageReturn, 1});
        if (column > 0 && column <= 4) shorter(fromLeft, canFromLeft, {s_.cuf1, column});
        if (column > 0) shorter(fromLeft, canFromLeft, {parm(Parm::kCuf, column), 1});
        shorter(horizontal, canHorizontal, {parm(Parm::kHpa, column), 1});
        if (cursorColumn_ >= 0) {
            const int n = std::abs(column - cursorColumn_);
            const bool right = column > cursorColumn_;
            if (n <= 4) shorter(horizontal, canHorizontal, {right ? s_.cuf1 : s_.cub1, n});
            shorter(horizontal, canHorizontal, {parm(right ? Parm::kCuf : Parm::kCub, n), 1});
        }
        if (canFromLeft && (!canHorizontal || 1 + fromLeft.size() < horizontal.size())) {
            canHorizontal = true;
            horizontal = Part{};  // the carriage return and fromLeft, below
        } else {
            canFromLeft = false;
        }
    }
    const size_t relative =
        vertical.size() + (canFromLeft ? 1 + fromLeft.size() : horizontal.size());
    if (canVertical && canHorizontal && (address.empty() || relative < address.size())) {
        vertical.appendTo(out);
        if (canFromLeft) {
            out += kCarriageReturn;
            fromLeft.appendTo(out);
        } else {
            horizontal.appendTo(out);
        }
    } else {
        out += address;
    }
    cursorRow_ = row;
    cursorColumn_ = column;
}

int FrameWriter::moveCost(int row, int column) const {
    if (cursorRow_ == row && cursorColumn_ == column) return 0;
    if (cursorRow_ == row && cursorColumn_ >= 0 && column > cursorColumn_) {
        const int n = column - cursorColumn_;
        const size_t one = s_.cuf1.empty() ? 99 : s_.cuf1.size() * static_cast<size_t>(n);
        const size_t many = s_.cuf.empty() ? 99 : parm(Parm::kCuf, n).size();
        return static_cast<int>(std::min(one, many));
    }
    return 8;  // about a full address
}

// ---- cells ------------------------------------------------------------------------

void FrameWriter::sendCell(int row, int column, uint32_t cell, std::string& out) {
    const auto byte = static_cast<uint8_t>(cell & 0xFF);
    const auto attribute = static_cast<uint8_t>(cell >> 8);
    const Glyph& g = glyphs_[byte];
    shows_[static_cast<size_t>(row) * kColumns + column] = cell;
    const bool lastColumn = column + 1 >= termColumns_;
    // The terminal's bottom-right cell: where writing it would scroll the screen,
    // auto margins go off for it, or it is left as it is.
    const bool scrolls = lastColumn && row + 1 >= termRows_ && s_.autoMargins && !s_.eatNewline;
    if (scrolls && (s_.rmam.empty() || s_.smam.empty())) return;
    const Rendition& rendition = renditions_[attribute];
    // Most cells go in the rendition of the cell before them.
    if (!renditionKnown_ || !(rendition_ == rendition) || g.lineSet != lineSet_)
        setRendition(rendition, g.lineSet, out);
    if (scrolls) out += s_.rmam;
    out.append(g.bytes, g.length);
    if (scrolls) out += s_.smam;
    if (!lastColumn) {
        cursorColumn_ = column + 1;
    } else if (s_.autoMargins && !s_.eatNewline && !scrolls) {
        cursorRow_ = row + 1;  // wrapped at once
        cursorColumn_ = 0;
    } else {
        cursorColumn_ = -1;  // at the margin, the next character wrapping: moved before use
    }
}

int FrameWriter::changedCells(int row, const uint32_t* want) const {
    const uint32_t* have = &shows_[static_cast<size_t>(row) * kColumns];
    int n = 0;
    for (int c = 0; c < kColumns; ++c) n += have[c] != want[c];
    return n;
}

// A row of cells in the form of shows_. Runs of blanks long enough to be erased
// (fewer bytes than the spaces, with the move past them) are marked so. Which blanks
// are erased and which sent depends on the frame alone, not on what came before it:
// some terminals keep the foreground of a space sent, and none that of a cell erased,
// and the same screen must come out the same cell for cell however it was reached.
void FrameWriter::encodeRow(const uint8_t* cells, uint32_t* row) const {
    const bool erasing = !s_.ech.empty();
    int runStart = -1;  // the erasable blanks since there, of runAttribute
    uint8_t runAttribute = 0;
    const auto endRun = [&](int end) {
        // "\e[12X" and, inside a row, "\e[12C" after it.
        if (runStart >= 0 && end - runStart >= (end == kColumns ? 5 : 9))
            for (int k = runStart; k < end; ++k)
                row[k] = static_cast<uint32_t>(runAttribute) << 8 | ' ' | kErased;
        runStart = -1;
    };
    for (int c = 0; c < kColumns; ++c) {
        const uint8_t byte = cells[2 * static_cast<size_t>(c)];
        const uint8_t attribute = cells[2 * static_cast<size_t>(c) + 1];
        row[c] = static_cast<uint32_t>(byte) | static_cast<uint32_t>(attribute) << 8;
        if (erasing && blank_[byte] && erasable_[attribute]) {
            if (runStart >= 0 && attribute == runAttribute) continue;
            endRun(c);
            runStart = c;
            runAttribute = attribute;
        } else if (runStart >= 0) {
            endRun(c);
        }
    }
    endRun(kColumns);
}

void FrameWriter::paintRow(int row, const uint32_t* want, std::string& out) {
    const uint32_t* have = &shows_[static_cast<size_t>(row) * kColumns];
    int last = kColumns - 1;  // the last cell that changes
    while (last >= 0 && have[last] == want[last]) --last;
    int c = 0;
    while (c <= last) {
        if (have[c] == want[c]) {
            ++c;
            continue;
        }
        // Reaching the cell: a move, or the cells between sent again where they
        // are fewer bytes and need no change of rendition.
        if (cursorRow_ == row && cursorColumn_ >= 0 && cursorColumn_ < c) {
            int bytes = 0;
            bool same = true;
            for (int k = cursorColumn_; k < c && same; ++k) {
                const uint32_t cell = want[k];
                const Glyph& g = glyphs_[cell & 0xFF];
                same = have[k] == cell && !(cell & kErased) && renditionKnown_ &&
                       renditions_[(cell >> 8) & 0xFF] == rendition_ && g.lineSet == lineSet_;
                bytes += g.length;
            }
            if (same && bytes <= moveCost(row, c))
                for (int k = cursorColumn_; k < c; ++k) sendCell(row, k, want[k], out);
        }
        const uint32_t cell = want[c];
        if (cell & kErased) {
            int n = 1;
            while (c + n < kColumns && want[c + n] == cell) ++n;
            const bool toEnd = c + n == kColumns && termColumns_ == kColumns && !s_.el.empty();
            moveTo(row, c, out);
            setRendition(renditions_[(cell >> 8) & 0xFF], lineSet_, out);
            out += toEnd ? std::string_view(s_.el) : parm(Parm::kEch, n);
            std::fill_n(shows_.begin() + static_cast<std::ptrdiff_t>(row) * kColumns + c, n, cell);
            c += n;
            continue;  // the cursor stays where the erasing began
        }
        moveTo(row, c, out);
        sendCell(row, c, cell, out);
        ++c;
    }
}

// ---- scrolling --------------------------------------------------------------------

bool FrameWriter::scrollRegion(int top, int bottom, int shift, std::string& out) {
    const int n = std::abs(shift);
    const bool up = shift > 0;
    if (s_.csr.empty() ||
        (up ? s_.ind.empty() && s_.indn.empty() : s_.ri.empty() && s_.rin.empty()))
        return false;
    // The rows that scroll in take the current background on some terminals: right of
    // the screen's 80 columns they must stay blank.
    if (termColumns_ > kColumns && s_.backColourErase &&
        (!renditionKnown_ || !(rendition_ == Rendition{}))) {
        out += s_.sgr0;
        rendition_ = Rendition{};
        renditionKnown_ = true;
        lineSet_ = false;
    }
    out += parm(Parm::kCsr, top, bottom);
    cursorRow_ = cursorColumn_ = -1;  // where a new region leaves the cursor is not said
    moveTo(up ? bottom : top, 0, out);
    const std::string& one = up ? s_.ind : s_.ri;
    const std::string& many = up ? s_.indn : s_.rin;
    if (!many.empty() && (n > 1 || one.empty()))
        out += parm(up ? Parm::kIndn : Parm::kRin, n);
    else
        for (int i = 0; i < n; ++i) out += one;
    out += parm(Parm::kCsr, 0, termRows_ - 1);
    cursorRow_ = cursorColumn_ = -1;
    // What the terminal shows now.
    const auto rowAt = [this](int r) {
        return shows_.begin() + static_cast<std::ptrdiff_t>(r) * kColumns;
    };
    const auto hashAt = [this](int r) { return shownHashes_.begin() + r; };
    const auto knownAt = [this](int r) { return shownKnown_.begin() + r; };
    if (up) {
        std::copy(rowAt(top + n), rowAt(bottom + 1), rowAt(top));
        std::fill(rowAt(bottom + 1 - n), rowAt(bottom + 1), kUnknown);
        std::copy(hashAt(top + n), hashAt(bottom + 1), hashAt(top));
        std::copy(knownAt(top + n), knownAt(bottom + 1), knownAt(top));
        std::fill(knownAt(bottom + 1 - n), knownAt(bottom + 1), 0);
    } else {
        std::copy_backward(rowAt(top), rowAt(bottom + 1 - n), rowAt(bottom + 1));
        std::fill(rowAt(top), rowAt(top + n), kUnknown);
        std::copy_backward(hashAt(top), hashAt(bottom + 1 - n), hashAt(bottom + 1));
        std::copy_backward(knownAt(top), knownAt(bottom + 1 - n), knownAt(bottom + 1));
        std::fill(knownAt(top), knownAt(top + n), 0);
    }
    return true;
}

namespace {

uint64_t rowHash(const uint32_t* row) {
    uint64_t h = 1469598103934665603ull;
    for (int c = 0; c < kColumns; ++c) h = (h ^ row[c]) * 1099511628211ull;
    return h;
}

}  // namespace

// Where a block of rows the terminal shows is wanted a few rows higher or lower (a
// list that scrolled), the terminal moves it itself, and only the rows that scroll
// in are sent.
void FrameWriter::scrollBlocks(const uint32_t* want, std::string& out) {
    if (s_.csr.empty()) return;
    // Two rounds: two lists side by side may have scrolled in the same frame.
    for (int round = 0; round < 2; ++round) {
        if (markChangedRows(want) < 2 || !markShifts()) return;
        Scroll best;
        for (int shift = -(rows_ - 1); shift < rows_; ++shift)
            if (shifts_[shift + rows_]) bestBlocksAtShift(shift, want, best);
        if (best.shift == 0 || !scrollRegion(best.top, best.bottom, best.shift, out)) return;
    }
}

// Marks each row the terminal does not show as wanted (its cells not counted yet);
// the number of them.
int FrameWriter::markChangedRows(const uint32_t* want) {
    int changedRows = 0;
    for (int r = 0; r < rows_; ++r) {
        const bool same = shownAsWanted(r, want);
        changed_[r] = same ? 0 : -1;  // -1: changed, the cells not counted yet
        changedRows += !same;
    }
    return changedRows;
}

// Marks the shifts by which some changed row is found elsewhere on the screen, the
// only ones worth a search; false when there is none.
bool FrameWriter::markShifts() {
    std::fill(shifts_.begin(), shifts_.end(), 0);
    // The rows the terminal is known to show, with their hashes, side by side.
    int known = 0;
    for (int from = 0; from < rows_; ++from) {
        if (!shownKnown_[from]) continue;
        knownRows_[known] = from;
        knownHashes_[known++] = shownHashes_[from];
    }
    bool any = false;
    for (int r = 0; r < rows_; ++r) {
        if (!changed_[r]) continue;
        const uint64_t wanted = wantedHashes_[r];
        for (int k = 0; k < known; ++k) {
            if (knownHashes_[k] == wanted && knownRows_[k] != r) {
                shifts_[knownRows_[k] - r + rows_] = 1;
                any = true;
            }
        }
    }
    return any;
}

// Each block of rows wanted where the terminal shows them shift rows away, weighed
// against best: the cells it saves, less the rows that scroll in (sent whole) and
// the scroll itself.
void FrameWriter::bestBlocksAtShift(int shift, const uint32_t* want, Scroll& best) {
    constexpr int kScrollCost = 25;  // bytes of a region, a move, a scroll and the region back
    const int first = std::max(0, -shift), end = std::min(rows_, rows_ - shift);
    int r = first;
    while (r < end) {
        if (!shownAt(r, r + shift, want)) {
            ++r;
            continue;
        }
        const int a = r;
        int gain = 0;
        while (r < end && shownAt(r, r + shift, want)) gain += changedIn(r++, want);
        const int b = r - 1;
        const int inFirst = shift > 0 ? b + 1 : a + shift;
        for (int e = inFirst; e < inFirst + std::abs(shift); ++e)
            gain -= kColumns - changedIn(e, want);
        gain -= kScrollCost;
        if (gain > best.gain)
            best = {gain, shift > 0 ? a : a + shift, shift > 0 ? b + shift : b, shift};
    }
}

// The cells of a row that differ from what the terminal shows there, counted once
// a frame.
int FrameWriter::changedIn(int row, const uint32_t* want) {
    if (changed_[row] < 0)
        changed_[row] = changedCells(row, want + static_cast<size_t>(row) * kColumns);
    return changed_[row];
}

// Whether the terminal shows the row as wanted. A row whose hash differs from that
// of what it is known to show is not: only the others are compared cell by cell.
bool FrameWriter::shownAsWanted(int row, const uint32_t* want) const {
    if (shownKnown_[row] && wantedHashes_[row] != shownHashes_[row]) return false;
    const uint32_t* w = want + static_cast<size_t>(row) * kColumns;
    return std::equal(w, w + kColumns,
                      shows_.begin() + static_cast<std::ptrdiff_t>(row) * kColumns);
}

// Whether the terminal shows row of the frame at row from.
bool FrameWriter::shownAt(int row, int from, const uint32_t* want) const {
    const uint32_t* w = want + static_cast<size_t>(row) * kColumns;
    return shownKnown_[from] && wantedHashes_[row] == shownHashes_[from] &&
           std::equal(w, w + kColumns,
                      shows_.begin() + static_cast<std::ptrdiff_t>(from) * kColumns);
}

// ---- a frame ----------------------------------------------------------------------

void FrameWriter::frame(const uint8_t* cells, bool cursorShown, int column, int row,
                        std::string& out) {
    if (outside_.size() > 4096) outside_.clear();  // never with one screen's positions
    takeRows(cells);
    if (cleared_) clearScreen(out);
    // The cursor goes before the cells are drawn, so that it is not seen moving over them.
    if (!cursorShown && cursorShown_ != 0 && !s_.civis.empty()) {
        out += s_.civis;
        cursorShown_ = 0;
    }
    scrollBlocks(want_.data(), out);
    paintChangedRows(out);
    if (cursorShown) {
        moveTo(row, column, out);
        if (cursorShown_ != 1 && !s_.cnorm.empty()) {
            out += s_.cnorm;
            cursorShown_ = 1;
        }
    } else if (s_.civis.empty()) {
        parkCursor(out);
    }
}

// A cursor the terminal cannot hide goes where it covers nothing: the first cell
// that shows nothing (a blank, not underlined), from the top row's right end on:
// on the program's screens the end of the status text, the same cell whatever
// window is open. Where every cell shows something, it stays where it is.
void FrameWriter::parkCursor(std::string& out) {
    for (int r = 0; r < rows_; ++r) {
        for (int c = kColumns - 1; c >= 0; --c) {
            const uint32_t cell = want_[static_cast<size_t>(r) * kColumns + c];
            if (!blank_[cell & 0xFF] || renditions_[(cell >> 8) & 0xFF].underline) continue;
            moveTo(r, c, out);
            return;
        }
    }
}

// The frame's cells into want_. Only rows that are new are worked out again: a row
// as it was in the last frame, in its place or a row above or below (a list moved by
// a row), is taken from there.
void FrameWriter::takeRows(const uint8_t* cells) {
    constexpr size_t kRowBytes = static_cast<size_t>(kColumns) * 2;
    lastCells_.swap(previousCells_);
    want_.swap(previousWant_);
    wantedHashes_.swap(previousHashes_);
    for (int r = 0; r < rows_; ++r) {
        const uint8_t* source = cells + static_cast<size_t>(r) * kRowBytes;
        std::memcpy(lastCells_.data() + static_cast<size_t>(r) * kRowBytes, source, kRowBytes);
        uint32_t* want = want_.data() + static_cast<size_t>(r) * kColumns;
        int from = -1;
        for (const int k : {r, r + 1, r - 1}) {
            if (haveLastCells_ && k >= 0 && k < rows_ &&
                std::memcmp(source, previousCells_.data() + static_cast<size_t>(k) * kRowBytes,
                            kRowBytes) == 0) {
                from = k;
                break;
            }
        }
        if (from >= 0) {
            std::memcpy(want, previousWant_.data() + static_cast<size_t>(from) * kColumns,
                        kColumns * sizeof(uint32_t));
            wantedHashes_[r] = previousHashes_[from];
        } else {
            encodeRow(source, want);
            wantedHashes_[r] = rowHash(want);
        }
    }
    haveLastCells_ = true;
}

// What forget() asked for: the screen cleared, the rendition and the cursor's
// visibility set again.
void FrameWriter::clearScreen(std::string& out) {
    cleared_ = false;
    out += s_.sgr0;
    rendition_ = Rendition{};
    renditionKnown_ = !s_.sgr0.empty();
    lineSet_ = false;
    cursorShown_ = -1;
    // Cleared in the first cell's colours where the terminal erases in them: the
    // blanks of that colour need nothing more. Right of the screen's 80 columns
    // and below it the terminal stays in its own colours.
    uint32_t erased = kClearBlank;
    if ((want_[0] & kErased) && termColumns_ == kColumns && termRows_ == rows_ && renditionKnown_) {
        setRendition(renditions_[(want_[0] >> 8) & 0xFF], false, out);
        erased = want_[0];
    }
    out += s_.clear;
    std::fill(shows_.begin(), shows_.end(), erased);
    std::fill(shownHashes_.begin(), shownHashes_.end(), rowHash(shows_.data()));
    std::fill(shownKnown_.begin(), shownKnown_.end(), 1);
    cursorRow_ = cursorColumn_ = 0;  // clear homes the cursor
    if (s_.clear.empty()) {
        std::fill(shows_.begin(), shows_.end(), kUnknown);
        std::fill(shownKnown_.begin(), shownKnown_.end(), 0);
        cursorRow_ = cursorColumn_ = -1;
    }
}

void FrameWriter::paintChangedRows(std::string& out) {
    for (int r = 0; r < rows_; ++r) {
        if (!shownAsWanted(r, want_.data())) {
            paintRow(r, want_.data() + static_cast<size_t>(r) * kColumns, out);
            shownHashes_[r] = wantedHashes_[r];  // the row is as wanted now
            shownKnown_[r] = 1;
        }
    }
}

}  // namespace platform
