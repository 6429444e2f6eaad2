// Framed windows: opened over the screen with an optional shadow, closed in the
// reverse order of opening, each putting back the cells and the text window it covered.
#pragma once

#include <cstdint>
#include <vector>

namespace screen {

// Top-left, top, top-right, right, bottom-right, bottom, bottom-left, left, fill.
using FrameStyle = const uint8_t*;
extern const uint8_t doubleFrame[9];

struct SavedWindowBlock {
    uint8_t left;
    uint8_t top;
    uint8_t savedRight;   // includes a right shadow
    uint8_t savedBottom;  // includes a bottom shadow
    uint8_t previousLeft;
    uint8_t previousTop;
    uint8_t previousRight;
    uint8_t previousBottom;
    std::vector<uint8_t> cells;  // the covered rectangle, as saveRect lays it out
};
// Null only when memory ran out; every operation accepts null and does nothing.
using SavedWindow = SavedWindowBlock*;

SavedWindow openWindow(int16_t left, int16_t top, int16_t right, int16_t bottom, int16_t foreground,
                       int16_t background, FrameStyle frame, int16_t shadow);
void closeWindow(SavedWindow window);
void selectWindowInterior(SavedWindow window);
void drawWindowTitle(SavedWindow window, const char* title, int16_t foreground, int16_t background);

}  // namespace screen
