#include "screen/windows.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "screen/screen_model.h"

const uint8_t doubleFrame[9] = {0xC9, 0xCD, 0xBB, 0xBA, 0xBC, 0xCD, 0xC8, 0xBA, 0x20};

namespace {
// Scratch space for the frame and the shadow strips: 5,000 cells.
uint8_t boxBuffer[10000];
constexpr Attribute kShadow = 0x08;

void shade(int16_t left, int16_t top, int16_t right, int16_t bottom) {
    if (!saveRect(left, top, right, bottom, boxBuffer)) return;
    const int cells = (right - left + 1) * (bottom - top + 1);
    for (int i = 0; i < cells; ++i) boxBuffer[i * 2 + 1] = kShadow;
    restoreRect(left, top, right, bottom, boxBuffer);
}
}  // namespace

SavedWindow openWindow(int16_t left, int16_t top, int16_t right, int16_t bottom, int16_t foreground,
                       int16_t background, FrameStyle frame, int16_t shadow) {
    const TextInfo previous = getTextInfo();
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
    window->cells.resize(static_cast<size_t>(savedCells) * 2);
    saveRect(left, top, savedRight, savedBottom, window->cells.data());

    const Attribute attribute = static_cast<Attribute>(background * 16 + foreground);

    if (savedRight != right) shade(right + 1, top + 1, savedRight, savedBottom);
    if (savedBottom != bottom) shade(left + 2, savedBottom, right, savedBottom);

    const int h = bottom - top + 1;
    const int w = right - left + 1;
    const bool fits = h > 0 && w > 0 && h * w <= 5000;
    if (fits) {
        for (int i = 0; i < h; ++i) {
            for (int j = 0; j < w; ++j) {
                uint8_t ch;
                if (i == h - 1)
                    ch = frame[5];
                else if (i == 0)
                    ch = frame[1];
                else if (j == 0)
                    ch = frame[7];
                else if (j == w - 1)
                    ch = frame[3];
                else
                    ch = frame[8];
                boxBuffer[(i * w + j) * 2] = ch;
                boxBuffer[(i * w + j) * 2 + 1] = attribute;
            }
        }
        boxBuffer[0] = frame[0];
        boxBuffer[(w - 1) * 2] = frame[2];
        boxBuffer[((h - 1) * w) * 2] = frame[6];
        boxBuffer[((h - 1) * w + w - 1) * 2] = frame[4];
    }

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
