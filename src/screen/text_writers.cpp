#include "screen/text_writers.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

#include "screen/colour_scheme.h"
#include "screen/key_reader.h"
#include "screen/screen_model.h"
#include "screen/windows.h"

namespace screen {

std::string nameInRoom(std::string_view name, size_t room) {
    if (name.size() <= room) return std::string(name);
    constexpr std::string_view kCut = "...";
    if (room <= kCut.size()) return std::string(name.substr(name.size() - room));
    return std::string(kCut) + std::string(name.substr(name.size() - (room - kCut.size())));
}

namespace {

// n characters into n cells of one attribute. Four at a time where the bytes allow:
// each character spread to every other byte, the attribute in the bytes between (a
// list's every row is written again on each scroll).
void fillCells(ScreenCell* out, const char* text, size_t n, Attribute attribute) {
    size_t i = 0;
    if constexpr (std::endian::native == std::endian::little) {
        const uint64_t attributes = 0x0100010001000100ull * attribute;
        for (; i + 4 <= n; i += 4) {
            uint32_t four = 0;
            std::memcpy(&four, text + i, sizeof four);
            uint64_t spread = four;
            spread = (spread | spread << 16) & 0x0000FFFF0000FFFFull;
            spread = (spread | spread << 8) & 0x00FF00FF00FF00FFull;
            spread |= attributes;
            std::memcpy(out + i, &spread, sizeof spread);
        }
    }
    for (; i < n; ++i) out[i] = ScreenCell{static_cast<uint8_t>(text[i]), attribute};
}

}  // namespace

void putText(int16_t column, int16_t row, const char* text, int16_t foreground,
             int16_t background) {
    const Attribute attribute = makeAttribute(foreground, background);
    const long cells = static_cast<long>(screenRows) * screenColumns;
    long cell = static_cast<long>(row) * screenColumns + column;
    // Callers keep their text on the screen; the bound only guards the buffer. A
    // text past the right edge goes on at the left of the next row.
    auto length = static_cast<long>(std::strlen(text));
    if (cell < 0) {
        const long before = std::min(length, -cell);
        text += before;
        length -= before;
        cell += before;
    }
    if (length <= 0 || cell >= cells) return;
    fillCells(screenCells() + cell, text, static_cast<size_t>(std::min(length, cells - cell)),
              attribute);
}

void putTextAtCursor(const char* text) {
    const TextInfo info = getTextInfo();
    putText(info.windowLeft + info.cursorX - 2, info.windowTop + info.cursorY - 2, text,
            foregroundOf(info.attribute), backgroundOf(info.attribute));
}

void putTextInWindow(int16_t x, int16_t y, const char* text) {
    const TextInfo info = getTextInfo();
    putText(info.windowLeft + x - 1, info.windowTop + y - 1, text, foregroundOf(info.attribute),
            backgroundOf(info.attribute));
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
        cellAt(row, column) = ScreenCell{static_cast<uint8_t>(*p), info.attribute};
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
    const Attribute border = colourScheme[kSlotToolsBorder];
    const Attribute text = colourScheme[kSlotToolsText];
    // Centred as it was asked for on the screen as it is now.
    const WindowGuard window(
        aroundHalves(left - halfColumns, -2, right - halfColumns, 0),
        {.foreground = foregroundOf(border), .background = backgroundOf(border)},
        [message, text](SavedWindow) {
            putColouredTextAtCursor(message, foregroundOf(text), backgroundOf(text));
        });
    waitForAnyKey();
    flushInput();  // the click that closed the box must not reach what lies under it
}

void showErrorBox(const char* message) {
    showMessageBox(message, halfColumns - 15, halfColumns + 15);
}

}  // namespace screen
