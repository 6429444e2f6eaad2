#include "screen/windows.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "screen/screen_model.h"

namespace screen {

const uint8_t doubleFrame[9] = {0xC9, 0xCD, 0xBB, 0xBA, 0xBC, 0xCD, 0xC8, 0xBA, 0x20};

namespace {
// Scratch space for the frame and the shadow strips of the one screen.
constexpr int kBoxCells = 5000;
ScreenCell boxBuffer[kBoxCells];
// Dark grey on black: the shadow keeps the characters under it.
constexpr Attribute kShadow = makeAttribute(8, 0);

// Where each part of a frame sits in a FrameStyle.
enum FramePart {
    kTopLeft = 0,
    kTop = 1,
    kTopRight = 2,
    kRight = 3,
    kBottomRight = 4,
    kBottom = 5,
    kBottomLeft = 6,
    kLeft = 7,
    kFill = 8,
};

void shade(int16_t left, int16_t top, int16_t right, int16_t bottom) {
    if (!saveRect(left, top, right, bottom, boxBuffer)) return;
    const int cells = (right - left + 1) * (bottom - top + 1);
    for (int i = 0; i < cells; ++i) boxBuffer[i].attribute = kShadow;
    restoreRect(left, top, right, bottom, boxBuffer);
}

// The frame character of row i, column j of an h x w box. In a box of one row the
// bottom edge wins over the top, in one of one column the right corners win over
// the left and the left side over the right, as they always have.
uint8_t frameCharacter(FrameStyle frame, int i, int j, int h, int w) {
    const bool first = j == 0, last = j == w - 1;
    if (i == h - 1) return frame[last ? kBottomRight : first ? kBottomLeft : kBottom];
    if (i == 0) return frame[last ? kTopRight : first ? kTopLeft : kTop];
    if (first) return frame[kLeft];
    if (last) return frame[kRight];
    return frame[kFill];
}

// The frame and its fill into boxBuffer, laid out as saveRect lays out a rectangle.
void buildBox(FrameStyle frame, int h, int w, Attribute attribute) {
    for (int i = 0; i < h; ++i)
        for (int j = 0; j < w; ++j)
            boxBuffer[i * w + j] = {frameCharacter(frame, i, j, h, w), attribute};
}
}  // namespace

SavedWindow openWindow(int16_t left, int16_t top, int16_t right, int16_t bottom, int16_t foreground,
                       int16_t background, FrameStyle frame, int16_t shadow) {
    const TextInfo previous = getTextInfo();
    // No window stands outside the screen: a frame asked for beyond an edge stands
    // on that edge, so that it is drawn, and closing it puts back what it covered.
    left = std::max<int16_t>(left, 1);
    top = std::max<int16_t>(top, 1);
    right = std::min<int16_t>(right, previous.screenWidth);
    bottom = std::min<int16_t>(bottom, previous.screenHeight);

    int16_t savedRight = right;
    int16_t savedBottom = bottom;
    if (shadow) {
        if (right < 79) savedRight = right + 2;  // 79 is fixed, whatever the width
        if (bottom < previous.screenHeight) savedBottom = bottom + 1;
    }

    auto* window = new (std::nothrow) SavedWindowBlock;
    if (!window) return nullptr;
    const int savedCells = std::max(0, savedRight - left + 1) * std::max(0, savedBottom - top + 1);
    window->cells.resize(static_cast<size_t>(savedCells) * sizeof(ScreenCell));
    saveRect(left, top, savedRight, savedBottom, window->cells.data());

    const Attribute attribute = makeAttribute(foreground, background);

    if (savedRight != right) shade(right + 1, top + 1, savedRight, savedBottom);
    if (savedBottom != bottom) shade(left + 2, savedBottom, right, savedBottom);

    const int h = bottom - top + 1;
    const int w = right - left + 1;
    const bool fits = h > 0 && w > 0 && h * w <= kBoxCells;
    if (fits) buildBox(frame, h, w, attribute);

    window->left = static_cast<uint8_t>(left);
    window->top = static_cast<uint8_t>(top);
    window->savedRight = static_cast<uint8_t>(savedRight);
    window->savedBottom = static_cast<uint8_t>(savedBottom);
    window->previousLeft = previous.windowLeft;
    window->previousTop = previous.windowTop;
    window->previousRight = previous.windowRight;
    window->previousBottom = previous.windowBottom;

    if (top != bottom)
        setWindow(left + 1, top + 1, right - 1, bottom - 1);
    else
        setWindow(left + 1, top, right - 1, bottom);
    setTextColour(foreground);
    setTextBackground(background);
    // A frame larger than the scratch space is refused like one off the screen.
    if (fits) restoreRect(left, top, right, bottom, boxBuffer);
    return window;
}

void closeWindow(SavedWindow window) {
    if (!window) return;
    setWindow(window->previousLeft, window->previousTop, window->previousRight,
              window->previousBottom);
    restoreRect(window->left, window->top, window->savedRight, window->savedBottom,
                window->cells.data());
    delete window;
}

void selectWindowInterior(SavedWindow window) {
    if (!window) return;
    const int d = window->top != window->savedBottom ? 1 : 0;
    setWindow(window->left + 1, window->top + d, window->savedRight - 1, window->savedBottom - d);
}

void drawWindowTitle(SavedWindow window, const char* title, int16_t foreground,
                     int16_t background) {
    if (!window) return;
    const TextInfo previous = getTextInfo();
    const int room = window->savedRight - window->left - 4;
    char buffer[132];
    std::strncpy(buffer, title, sizeof buffer - 1);
    buffer[sizeof buffer - 1] = '\0';
    const int length = static_cast<int>(std::strlen(title));
    if (length > room && room >= 0) buffer[room] = '\0';
    const int position = (room - length) / 2 + 2;
    setWindow(window->left + 1, window->top, window->savedRight, window->top);
    setTextColour(foreground);
    setTextBackground(background);
    gotoXY(static_cast<int16_t>(position), 1);
    writeFormatted("%s", buffer);
    setWindow(previous.windowLeft, previous.windowTop, previous.windowRight, previous.windowBottom);
}

}  // namespace screen
