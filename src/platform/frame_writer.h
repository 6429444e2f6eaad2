// The bytes that bring a terminal's screen from what it shows to a new frame of
// code-page-437 cells: only the cells that changed, a block of rows that moved
// shifted with the terminal's own scrolling, each colour or attribute sent where
// it changes, the shortest cursor move the terminal offers. The terminal's
// strings come from its terminfo description; nothing here writes to it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace platform {

// What a terminal description offers, as the frame writer uses it. Padding
// ("$<5>") is taken out of every string; an empty string is a missing capability.
struct TerminalStrings {
    // Cursor moves; the parameterised ones are terminfo strings for tiparm.
    std::string cup, hpa, vpa, cuf, cub, cuu, cud, cuf1, cub1, cuu1, cud1, home;
    // Erasing and scrolling.
    std::string clear, ech, el, csr, ind, indn, ri, rin;
    // Renditions and the line-drawing set.
    std::string sgr0, bold, blink, rev, smul, setaf, setab, setf, setb;
    std::string smacs, rmacs, enacs, acsc;
    std::string rmam, smam;
    std::string civis, cnorm;
    // Not for frames: the alternate screen, keypad-transmit mode, the scrollback's
    // clear, the mouse key.
    std::string smcup, rmcup, smkx, rmkx, clearScrollback, kmous;
    int colours = 0;
    bool directColour = false;     // RGB or Tc: colours are sent as 24-bit values
    bool autoMargins = false;      // am: writing the last column moves to the next line
    bool eatNewline = false;       // xenl: ...but only with the next character
    bool backColourErase = false;  // bce: erasing fills with the background colour

    // The description of term (null: $TERM), or false when there is none.
    static bool load(const char* term, TerminalStrings& out);
};

// How a cell looks on the terminal: the ANSI colours, or -1 for none (a monochrome
// terminal), and the attributes.
struct Rendition {
    int16_t foreground = -1;
    int16_t background = -1;
    bool bold = false;
    bool blink = false;
    bool reverse = false;
    bool underline = false;
    bool operator==(const Rendition&) const = default;
};

enum class ColourModel {
    kMonochrome,      // as a monochrome adapter: light background reversed, blue underlined
    kEightColours,    // bright foregrounds as bold
    kSixteenColours,  // the PC's sixteen colours as ANSI 0-15, in the terminal's palette
    kPcColours,       // as kSixteenColours, each sent as the PC's own RGB value
};

// The rendition of a PC attribute byte (blink bit, background, foreground).
Rendition renditionOf(uint8_t attribute, ColourModel model);

// The RGB value (0xRRGGBB) a PC text screen shows for colour 0-15.
uint32_t pcColourRgb(int pcColour);

// How to colour a terminal of the given description. colourTerm is $COLORTERM,
// palette $MORVANTE_PALETTE ("terminal" keeps the terminal's own colours), termName
// $TERM; any may be null.
ColourModel colourModelFor(const TerminalStrings& strings, const char* colourTerm,
                           const char* palette, const char* termName);

class FrameWriter {
  public:
    // rows x 80 cells; the terminal's size is set with resize before the first frame.
    // utf8: the terminal takes UTF-8, and the glyphs that show in one cell go as such.
    FrameWriter(TerminalStrings strings, int rows, ColourModel model, bool utf8);

    // The terminal's own size (it may be larger than the screen).
    void resize(int columns, int rows);
    // What the terminal shows is unknown: the next frame clears it and sends every cell.
    void forget();

    // Appends to out what turns the terminal's screen into cells (rows x 80 pairs of
    // byte and attribute) with the cursor shown at (column, row) or hidden.
    void frame(const uint8_t* cells, bool cursorShown, int column, int row, std::string& out);

    // The bytes sent for a code-page byte, and whether they go in the line-drawing set.
    std::string glyph(uint8_t byte, bool& lineSet) const;

  private:
    void buildGlyphs(bool utf8);
    void buildRenditions();
    // A cell as the terminal shows it: byte | attribute << 8, with kErased for a blank
    // made by erasing rather than by sending a space; or one of the others.
    static constexpr uint32_t kErased = 0x00010000u;
    static constexpr uint32_t kUnknown = 0xFFFFFFFFu;     // anything may be there
    static constexpr uint32_t kClearBlank = 0x00020000u;  // erased in the default rendition

    struct Glyph {
        char bytes[4] = {};
        uint8_t length = 0;
        bool lineSet = false;  // sent in the terminal's line-drawing set
        bool blank = false;    // shows as a space: erasing makes it
    };

    // The parameterised strings of s_ the frames use.
    enum class Parm : uint8_t {
        kCup,
        kHpa,
        kVpa,
        kCuf,
        kCub,
        kCuu,
        kCud,
        kEch,
        kCsr,
        kIndn,
        kRin,
        kSetaf,
        kSetab,
        kSetf,
        kSetb,
    };
    static constexpr size_t kParms = 15;
    // One of them with its parameters (b < 0: one parameter); empty where the
    // terminal has no such string. Valid until the next frame begins.
    std::string_view parm(Parm which, int a, int b = -1) const;

    // A block of rows to scroll: the rows top to bottom move by shift (up when
    // positive), and gain is the bytes that saves.
    struct Scroll {
        int gain = 0, top = 0, bottom = 0, shift = 0;
    };
    void scrollBlocks(const uint32_t* want, std::string& out);
    int markChangedRows(const uint32_t* want);
    bool markShifts();
    void bestBlocksAtShift(int shift, const uint32_t* want, Scroll& best);
    int changedIn(int row, const uint32_t* want);
    bool shownAt(int row, int from, const uint32_t* want) const;
    bool shownAsWanted(int row, const uint32_t* want) const;
    void takeRows(const uint8_t* cells);
    void clearScreen(std::string& out);
    void paintChangedRows(std::string& out);
    bool scrollRegion(int top, int bottom, int shift, std::string& out);
    void encodeRow(const uint8_t* cells, uint32_t* row) const;
    void paintRow(int row, const uint32_t* want, std::string& out);
    void moveTo(int row, int column, std::string& out);
    void parkCursor(std::string& out);
    void setRendition(const Rendition& r, bool lineSet, std::string& out);
    void appendColour(bool foreground, int ansi, std::string& seq) const;
    void sendCell(int row, int column, uint32_t cell, std::string& out);
    bool erasable(uint8_t attribute) const;
    int changedCells(int row, const uint32_t* want) const;
    int moveCost(int row, int column) const;

    TerminalStrings s_;
    int rows_;
    ColourModel model_;
    int termColumns_ = 80;
    int termRows_ = 0;

    std::vector<uint32_t> shows_;  // rows_ x 80, what the terminal shows
    std::vector<uint32_t> want_;   // the frame being sent, in the same form
    std::array<Glyph, 256> glyphs_;
    std::array<Rendition, 256> renditions_;
    std::array<bool, 256> erasable_;
    std::array<bool, 256> blank_;
    std::vector<uint8_t> lastCells_;  // the cells of the last frame, as given
    bool haveLastCells_ = false;
    // The frame before, kept for the rows that come again.
    std::vector<uint8_t> previousCells_;
    std::vector<uint32_t> previousWant_;
    std::vector<uint64_t> previousHashes_;
    // Room for the search for moved rows, kept from frame to frame.
    std::vector<int> changed_;
    std::vector<uint64_t> wantedHashes_;  // of each row of want_
    std::vector<uint64_t> shownHashes_;   // of each row of shows_, where shownKnown_
    std::vector<uint8_t> shownKnown_;
    std::vector<uint8_t> shifts_;
    std::vector<int> knownRows_;  // the rows where shownKnown_, in order
    std::vector<uint64_t> knownHashes_;

    // The terminal's state as the bytes sent so far leave it.
    int cursorRow_ = -1;  // -1: not known
    int cursorColumn_ = -1;
    bool renditionKnown_ = false;
    Rendition rendition_;
    bool lineSet_ = false;
    int cursorShown_ = -1;  // -1 not known, else 0 or 1
    bool cleared_ = false;  // forget() asked for a clear before the next frame

    // Parameterised strings already worked out: a table for each capability by its
    // parameters (made when first used; an entry with no data is not known yet), the
    // texts kept in store_, and the few with parameters outside the tables in
    // outside_, by capability and parameters.
    struct ParmTable {
        int height = 0;  // the first parameter's range
        int width = 1;   // the second's, 1 for a capability of one parameter
        std::vector<std::string_view> entries;
    };
    mutable std::array<ParmTable, kParms> parmTables_;
    mutable std::deque<std::string> store_;
    mutable std::unordered_map<uint64_t, std::string> outside_;
};

}  // namespace platform
