/*
 * Holds the emulated PC text screen: a row-major vector of two-byte cells, seen as raw bytes
 * through videoBuffer, and one window state with the text window, attribute, cursor, cursor type
 * and mode. initScreen must run before any writer, since videoBuffer is null until then. Writers
 * change cells in place, and presentScreen sends the cursor and the bytes to the backend.
 */
#include "screen/screen_model.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/backend.h"

namespace screen {

// Points into the storage of cells and is taken again on each resize, so a pointer kept across
// resizeScreen may be left dangling.
uint8_t* videoBuffer = nullptr;
int16_t screenRows = 25;
int16_t screenColumns = 80;
int16_t halfRows = 12;
int16_t halfColumns = 40;

namespace {

// Light grey on black, the BIOS's colour for a cleared screen.
constexpr Attribute kNormalAttribute = makeAttribute(7, 0);

// Window edges are 1-based screen positions but the cursor is an absolute 0-based cell, so the
// window's top-left is cursor (left-1, top-1).
struct WindowState {
    int left = 1, top = 1, right = 80, bottom = 25;  // 1-based, inclusive
    Attribute attribute = kNormalAttribute;
    int cursorColumn = 0, cursorRow = 0;  // absolute, 0-based
    int cursorType = 2;
    int mode = 3;
};

// Global because the process has one screen. The storage is cells; videoBuffer is
// their bytes.
std::vector<ScreenCell> cells;
WindowState state;

// True only for a non-empty rectangle wholly on the screen; on 80 columns, right = 81 fails.
bool validRect(int left, int top, int right, int bottom) {
    return left >= 1 && left <= right && right <= screenColumns && top >= 1 && top <= bottom &&
           bottom <= screenRows;
}

}  // namespace

namespace {
void takeGeometry() {
    platform::Backend& b = platform::backend();
    screenRows = static_cast<int16_t>(b.rows());
    screenColumns = static_cast<int16_t>(b.columns());
    halfRows = screenRows / 2;
    halfColumns = screenColumns / 2;
    // The cells are rebuilt blank, so a resize loses what was drawn; videoBuffer is taken after
    // assign because the vector may move its storage.
    cells.assign(static_cast<size_t>(screenRows) * screenColumns,
                 ScreenCell{' ', kNormalAttribute});
    videoBuffer = reinterpret_cast<uint8_t*>(cells.data());
}
}  // namespace

void initScreen() {
    takeGeometry();
    // A fresh WindowState drops all earlier settings; the window then spans the real screen.
    state = WindowState{};
    state.right = screenColumns;
    state.bottom = screenRows;
    // Mode 3 for a colour display, 7 otherwise; isColourTextMode counts only 2 and 3 as colour.
    state.mode = platform::backend().colourDisplay() ? 3 : 7;
}

void resizeScreen() {
    takeGeometry();
    state.left = state.top = 1;
    state.right = screenColumns;
    state.bottom = screenRows;
    // Only the cursor is clamped, e.g. column 90 on a new 80-column screen becomes 79.
    state.cursorColumn = std::min(state.cursorColumn, screenColumns - 1);
    state.cursorRow = std::min(state.cursorRow, screenRows - 1);
}

void presentScreen() {
    platform::Backend& b = platform::backend();
    // The cursor first: the frame carries it with the cells.
    b.setCursor(state.cursorType, state.cursorColumn, state.cursorRow);
    b.present(videoBuffer);
}

void setWindow(int16_t left, int16_t top, int16_t right, int16_t bottom) {
    // A rejected rectangle changes nothing; an accepted one moves the cursor to the window's
    // top-left.
    if (!validRect(left, top, right, bottom)) return;
    state.left = left;
    state.top = top;
    state.right = right;
    state.bottom = bottom;
    state.cursorColumn = left - 1;
    state.cursorRow = top - 1;
}

void setWindow(Rect rect) {
    setWindow(rect.left, rect.top, rect.right, rect.bottom);
}

Rect textWindow() {
    return {static_cast<int16_t>(state.left), static_cast<int16_t>(state.top),
            static_cast<int16_t>(state.right), static_cast<int16_t>(state.bottom)};
}

TextInfo getTextInfo() {
    TextInfo info;
    info.windowLeft = static_cast<uint8_t>(state.left);
    info.windowTop = static_cast<uint8_t>(state.top);
    info.windowRight = static_cast<uint8_t>(state.right);
    info.windowBottom = static_cast<uint8_t>(state.bottom);
    info.attribute = state.attribute;
    info.normalAttribute = kNormalAttribute;
    info.mode = static_cast<uint8_t>(state.mode);
    info.screenHeight = static_cast<uint8_t>(screenRows);
    info.screenWidth = static_cast<uint8_t>(screenColumns);
    // Absolute 0-based to window-relative 1-based: left 10 and cursorColumn 9 give 9 - 10 + 2 = 1.
    info.cursorX = static_cast<uint8_t>(state.cursorColumn - state.left + 2);
    info.cursorY = static_cast<uint8_t>(state.cursorRow - state.top + 2);
    return info;
}

namespace {
// The bits of an attribute: the foreground colour with blink, and the background colour.
constexpr Attribute kForegroundAndBlink = 0x8F;
constexpr Attribute kBackgroundBits = 0x70;
}  // namespace

// A foreground of 16 or more sets blink, as textcolor's BLINK does.
void setTextColour(int16_t colour) {
    // Keeps the background bits and takes the low nibble and bit 7 of colour: attribute 0x1F with
    // colour 0x8E gives 0x9E.
    state.attribute = static_cast<Attribute>((state.attribute & kBackgroundBits) |
                                             (colour & kForegroundAndBlink));
}

// Backgrounds 0-7; the blink bit is kept.
void setTextBackground(int16_t colour) {
    // Colour 9 gives 0x90 & 0x70 = 0x10, background 1.
    state.attribute = static_cast<Attribute>((state.attribute & kForegroundAndBlink) |
                                             (makeAttribute(0, colour) & kBackgroundBits));
}

void setTextAttribute(Attribute attribute) {
    state.attribute = attribute;
}

void gotoXY(int16_t x, int16_t y) {
    // x and y are 1-based in the window; a position outside it is ignored.
    if (x < 1 || y < 1 || x > state.right - state.left + 1 || y > state.bottom - state.top + 1)
        return;
    state.cursorColumn = state.left + x - 2;
    state.cursorRow = state.top + y - 2;
}

void writeFormatted(const char* format, ...) {
    char text[512];
    va_list args;
    va_start(args, format);
    // vsnprintf cuts the output at 511 characters.
    vsnprintf(text, sizeof text, format, args);
    va_end(args);
    for (const char* p = text; *p; ++p) {
        const size_t index =
            static_cast<size_t>(state.cursorRow) * screenColumns + state.cursorColumn;
        // Cells beyond the storage are skipped, but the cursor still advances.
        if (index < cells.size())
            cells[index] = ScreenCell{static_cast<uint8_t>(*p), state.attribute};
        // No wrapping: past the right edge the text goes on at the left edge.
        if (++state.cursorColumn > state.right - 1) state.cursorColumn = state.left - 1;
    }
}

int saveRect(int16_t left, int16_t top, int16_t right, int16_t bottom, void* buffer) {
    if (!validRect(left, top, right, bottom)) return 0;
    auto* out = static_cast<uint8_t*>(buffer);
    // The buffer takes the rows back to back, two bytes a cell: 12 bytes for 3x2, and the caller
    // provides that room.
    const size_t rowBytes = static_cast<size_t>(right - left + 1) * sizeof(ScreenCell);
    for (int row = top - 1; row < bottom; ++row) {
        std::memcpy(out, &cellAt(row, left - 1), rowBytes);
        out += rowBytes;
    }
    return 1;
}

int restoreRect(int16_t left, int16_t top, int16_t right, int16_t bottom, const void* buffer) {
    if (!validRect(left, top, right, bottom)) return 0;
    const auto* in = static_cast<const uint8_t*>(buffer);
    // Reads saveRect's layout, so restore with the same bounds the buffer was saved with.
    const size_t rowBytes = static_cast<size_t>(right - left + 1) * sizeof(ScreenCell);
    for (int row = top - 1; row < bottom; ++row) {
        std::memcpy(&cellAt(row, left - 1), in, rowBytes);
        in += rowBytes;
    }
    return 1;
}

void setCursorType(int type) {
    state.cursorType = type;
}

void setTextMode(int mode) {
    state.mode = mode;
}

int isColourTextMode() {
    return state.mode == 2 || state.mode == 3 ? 1 : 0;
}

void cursorCell(int& column, int& row) {
    column = state.cursorColumn;
    row = state.cursorRow;
}

// The values are not checked against the window or the screen.
void setCursorCell(int column, int row) {
    state.cursorColumn = column;
    state.cursorRow = row;
}

}  // namespace screen
