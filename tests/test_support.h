// Helpers shared by the tests of every layer: screen cells as text, names of bytes,
// attributes and cells that a failure prints.
#pragma once

#include <cstdint>
#include <cstdio>
#include <map>
#include <ostream>
#include <string>

#include "platform/cp437.h"
#include "screen/screen_model.h"

// A byte as a failure shows it: "41h"; a negative value is "no byte".
inline std::string byteName(int b) {
    if (b < 0) return "no byte";
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02Xh", b);
    return buf;
}

// An attribute with its colours spelled out: "1Eh (yellow on blue)".
inline std::string attributeName(screen::Attribute a) {
    static const char* const kColours[16] = {
        "black",     "blue",          "green",     "cyan",       "red",         "magenta",
        "brown",     "light grey",    "dark grey", "light blue", "light green", "light cyan",
        "light red", "light magenta", "yellow",    "white"};
    std::string out = byteName(a) + " (" + kColours[screen::foregroundOf(a)] + " on " +
                      kColours[screen::backgroundOf(a) & 7];
    if (a & 0x80) out += ", blinking";
    return out + ")";
}

// Beside the cell type, where the test framework looks for it.
namespace screen {
inline std::ostream& operator<<(std::ostream& os, const ScreenCell& cell) {
    std::string glyph;
    platform::appendUtf8(glyph, platform::cp437ToUnicode(cell.character));
    return os << "'" << glyph << "' " << byteName(cell.character) << " in "
              << attributeName(cell.attribute);
}
}  // namespace screen

// The characters of a rectangle of cells (two bytes each, row-major, `columns` to a
// row; 0-based and inclusive) as UTF-8, one line per row, each ended by '\n'.
inline std::string cellsText(const uint8_t* cells, int columns, int left, int top, int right,
                             int bottom) {
    std::string out;
    for (int r = top; r <= bottom; ++r) {
        for (int c = left; c <= right; ++c)
            platform::appendUtf8(out, platform::cp437ToUnicode(cells[(r * columns + c) * 2]));
        out += '\n';
    }
    return out;
}

// The same over the video buffer.
inline std::string screenText(int left, int top, int right, int bottom) {
    return cellsText(screen::videoBuffer, screen::screenColumns, left, top, right, bottom);
}

// One row of the video buffer from column `from` for `n` cells (to the right edge
// when n is negative), without a line end.
inline std::string screenRowText(int row, int from = 0, int n = -1) {
    if (n < 0) n = screen::screenColumns - from;
    std::string line = screenText(from, row, from + n - 1, row);
    line.pop_back();
    return line;
}

// The attributes of a rectangle as a map, one character a cell as `legend` names
// them and '?' for any other, one line per row; for snapshots of colours.
inline std::string attributeMap(int left, int top, int right, int bottom,
                                const std::map<screen::Attribute, char>& legend) {
    std::string out;
    for (int r = top; r <= bottom; ++r) {
        for (int c = left; c <= right; ++c) {
            const auto it = legend.find(screen::cellAt(r, c).attribute);
            out += it == legend.end() ? '?' : it->second;
        }
        out += '\n';
    }
    return out;
}
