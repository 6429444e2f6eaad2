// Helpers shared by the widget tests: key words and screen regions as text.
#pragma once

#include <cstdint>
#include <string>

#include "headless_fixture.h"
#include "platform/bios_keys.h"

namespace keys {
constexpr uint16_t kEnter = 0x1C0D;
constexpr uint16_t kEsc = 0x011B;
constexpr uint16_t kBackspace = 0x0E08;
constexpr uint16_t kHome = 0x4700;
constexpr uint16_t kUp = 0x4800;
constexpr uint16_t kPgUp = 0x4900;
constexpr uint16_t kLeft = 0x4B00;
constexpr uint16_t kRight = 0x4D00;
constexpr uint16_t kEnd = 0x4F00;
constexpr uint16_t kDown = 0x5000;
constexpr uint16_t kPgDn = 0x5100;
constexpr uint16_t kIns = 0x5200;
constexpr uint16_t kDel = 0x5300;
constexpr uint16_t kF1 = 0x3B00;
constexpr uint16_t kF10 = 0x4400;
}  // namespace keys

// The cells of a rectangle (0-based screen cells, inclusive) as UTF-8 text, one line
// per row, each line ended by '\n'.
inline std::string screenText(int left, int top, int right, int bottom) {
    std::string out;
    for (int r = top; r <= bottom; ++r) {
        for (int c = left; c <= right; ++c)
            platform::appendUtf8(
                out, platform::cp437ToUnicode(videoBuffer[(r * screenColumns + c) * 2]));
        out += '\n';
    }
    return out;
}
