#include "screen/text_writers.h"

#include <cstring>

#include "screen/colour_scheme.h"
#include "screen/key_reader.h"
#include "screen/screen_model.h"
#include "screen/windows.h"

void putText(int16_t column, int16_t row, const char* text, int16_t foreground,
             int16_t background) {
    const uint8_t attribute = static_cast<uint8_t>(background * 16 + foreground);
    const long cells = static_cast<long>(screenRows) * screenColumns;
    long cell = static_cast<long>(row) * screenColumns + column;
    // Callers keep their text on the screen; the bound only guards the buffer.
    for (const char* p = text; *p && cell < cells; ++p, ++cell) {
        if (cell < 0) continue;
        videoBuffer[cell * 2] = static_cast<uint8_t>(*p);
        videoBuffer[cell * 2 + 1] = attribute;
    }
}

void putTextAtCursor(const char* text) {
    const TextInfo info = getTextInfo();
    putText(info.windowLeft + info.cursorX - 2, info.windowTop + info.cursorY - 2, text,
            info.attribute & 0x0F, info.attribute >> 4);
}

void putTextInWindow(int16_t x, int16_t y, const char* text) {
    const TextInfo info = getTextInfo();
    putText(info.windowLeft + x - 1, info.windowTop + y - 1, text, info.attribute & 0x0F,
            info.attribute >> 4);
}

void putColouredTextAtCursor(const char* text, int16_t foreground, int16_t background) {
    const TextInfo info = getTextInfo();
    putText(info.windowLeft + info.cursorX - 2, info.windowTop + info.cursorY - 2, text, foreground,
            background);
}

void writeAtCursorBios(const char* text) {
    const TextInfo info = getTextInfo();
    int column, row;
    cursorCell(column, row);
    for (const char* p = text; *p; ++p) {
        if (row >= screenRows) break;
        const size_t offset = (static_cast<size_t>(row) * screenColumns + column) * 2;
        videoBuffer[offset] = static_cast<uint8_t>(*p);
        videoBuffer[offset + 1] = info.attribute;
        if (++column >= screenColumns) {
            column = 0;
            ++row;
        }
    }
    if (row >= screenRows) {
        row = screenRows - 1;
        column = screenColumns - 1;
    }
    setCursorCell(column, row);
}

void showMessageBox(const char* message, int16_t left, int16_t right) {
    const Attribute border = ColourScheme[kSlotToolsBorder];
    const Attribute text = ColourScheme[kSlotToolsText];
    SavedWindow window =
        openWindow(left, 10, right, 12, border & 0x0F, border >> 4, doubleFrame, 1);
    putColouredTextAtCursor(message, text & 0x0F, text >> 4);
    waitForAnyKey();
    flushInput();  // the click that closed the box must not reach what lies under it
    closeWindow(window);
}

void showErrorBox(const char* message) {
    showMessageBox(message, halfColumns - 15, halfColumns + 15);
}
