// The PC text screen: the video buffer the program writes cells into, its
// geometry, and the one current text window with its attribute and cursor.
#pragma once

#include <cstdint>

namespace screen {

// Foreground in bits 0-3, background in bits 4-6, blink in bit 7.
using Attribute = uint8_t;

// The attribute of a colour pair. A background of 8 or more sets the blink bit, as
// the BIOS colour byte does; the arithmetic wraps like the byte it stands for.
constexpr Attribute makeAttribute(int foreground, int background) {
    return static_cast<Attribute>(background * 16 + foreground);
}
constexpr int16_t foregroundOf(Attribute attribute) {
    return attribute & 0x0F;
}
// The blink bit comes along: background 8-15 stands for blinking 0-7.
constexpr int16_t backgroundOf(Attribute attribute) {
    return attribute >> 4;
}

// A code-page-437 character followed by its attribute; the buffer is row-major.
struct ScreenCell {
    uint8_t character;
    Attribute attribute;
    bool operator==(const ScreenCell&) const = default;
};
static_assert(sizeof(ScreenCell) == 2, "the video buffer is two bytes a cell");

// Set once at start-up by initScreen, never written again. videoBuffer is the
// bytes of the cells (character, attribute, character, ...), as the display and
// saveRect see them.
extern uint8_t* videoBuffer;
extern int16_t screenRows;
extern int16_t screenColumns;
extern int16_t halfRows;
extern int16_t halfColumns;

// The video buffer as cells, row-major; screenCells()[row * screenColumns + column].
inline ScreenCell* screenCells() {
    return reinterpret_cast<ScreenCell*>(videoBuffer);
}
// The cell at a 0-based position. Callers keep inside the screen.
inline ScreenCell& cellAt(int row, int column) {
    return screenCells()[row * screenColumns + column];
}
inline bool onScreen(int row, int column) {
    return row >= 0 && row < screenRows && column >= 0 && column < screenColumns;
}

// A rectangle of cells, 1-based and inclusive, as windows and the text window take it.
struct Rect {
    int16_t left = 1;
    int16_t top = 1;
    int16_t right = 1;
    int16_t bottom = 1;
    bool operator==(const Rect&) const = default;
};

// The current text window as getTextInfo reports it; 1-based, inclusive.
struct TextInfo {
    uint8_t windowLeft;
    uint8_t windowTop;
    uint8_t windowRight;
    uint8_t windowBottom;
    uint8_t attribute;
    uint8_t normalAttribute;
    uint8_t mode;
    uint8_t screenHeight;
    uint8_t screenWidth;
    uint8_t cursorX;  // 1-based, relative to the window's top-left
    uint8_t cursorY;
};

// Takes the geometry from the platform, allocates the video buffer (blank, in
// light grey on black) and makes the whole screen the text window. Also resets
// everything the tests may have left behind.
void initScreen();

// The screen at the geometry the platform reports now: the buffer made anew (blank),
// the whole screen the text window; the attribute, the cursor type and the mode stay.
void resizeScreen();

// Sends the buffer and the cursor to the display. Called before every wait for
// input, every delay and every hand-over of the terminal.
void presentScreen();

void setWindow(int16_t left, int16_t top, int16_t right, int16_t bottom);
void setWindow(Rect rect);
// The current text window.
Rect textWindow();
TextInfo getTextInfo();
void setTextColour(int16_t colour);
void setTextBackground(int16_t colour);
void setTextAttribute(Attribute attribute);
void gotoXY(int16_t x, int16_t y);
// printf-style text at the cursor in the current attribute; no wrapping onto a new
// row: at the window's right edge it goes on at the left edge of the same row.
// Control characters show as their code-page-437 glyphs.
void writeFormatted(const char* format, ...) __attribute__((format(printf, 1, 2)));
int saveRect(int16_t left, int16_t top, int16_t right, int16_t bottom, void* buffer);
int restoreRect(int16_t left, int16_t top, int16_t right, int16_t bottom, const void* buffer);
// The cursor types setCursorType takes: none, or the underline a text field shows.
constexpr int kCursorHidden = 0;
constexpr int kCursorShown = 2;
void setCursorType(int type);
void setTextMode(int mode);
int isColourTextMode();

// The cursor as an absolute 0-based cell, for writers that work in screen cells.
void cursorCell(int& column, int& row);
void setCursorCell(int column, int row);

}  // namespace screen
