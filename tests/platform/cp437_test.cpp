#include "platform/cp437.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "test_case.h"
#include "test_support.h"

namespace platform {
namespace {

std::string codePoint(char32_t ch) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "U+%04X", static_cast<unsigned>(ch));
    return buf;
}

// Glyphs the help pages and frames depend on.
const std::vector<TestCase<uint8_t, char32_t>> kGlyphs = {
    {0x01, U'\u263A'},  // smiling face
    {0x18, U'\u2191'},  // up arrow
    {0x19, U'\u2193'},  // down arrow
    {0x1A, U'\u2192'},  // right arrow
    {0x1B, U'\u2190'},  // left arrow
    {0x7F, U'\u2302'},  // house
    {0xC9, U'\u2554'},  // double frame: top left
    {0xCD, U'\u2550'},  // horizontal
    {0xBB, U'\u2557'},  // top right
    {0xBA, U'\u2551'},  // vertical
    {0xBC, U'\u255D'},  // bottom right
    {0xC8, U'\u255A'},  // bottom left
    {0xB0, U'\u2591'},  // light shade of the desktop
    {0xDB, U'\u2588'},  // full block
    {0x82, U'\u00E9'},  // e acute
    {0xE1, U'\u00DF'},  // sharp s (beta on screen)
    {0xFF, U'\u00A0'},  // no-break space
    {0x41, U'A'},
};

TEST(Cp437, BytesToUnicode) {
    for (const auto& c : kGlyphs)
        EXPECT_EQ(codePoint(cp437ToUnicode(c.in)), codePoint(c.out)) << byteName(c.in);
    EXPECT_EQ(codePoint(cp437ToUnicode(0x00)), codePoint(U' ')) << "byte 0 shows blank";
}

TEST(Cp437, UnicodeToBytes) {
    for (const auto& c : kGlyphs)
        EXPECT_EQ(byteName(unicodeToCp437(c.out)), byteName(c.in)) << codePoint(c.out);
    const std::vector<TestCase<char32_t, int>> others = {
        {U' ', 0x20},         // a typed blank is 20h, not the blank of byte 0
        {U'\u20AC', -1},      // euro sign: no byte
        {U'\u0100', -1},      // A with macron
        {U'\U0001F600', -1},  // emoji
        {U'\x7F', -1},        // DEL is a control, the house glyph has the byte
    };
    for (const auto& c : others)
        EXPECT_EQ(byteName(unicodeToCp437(c.in)), byteName(c.out)) << codePoint(c.in);
}

TEST(Cp437, EveryByteComesBack) {
    for (int b = 1; b < 256; ++b)
        EXPECT_EQ(byteName(unicodeToCp437(cp437ToUnicode(static_cast<uint8_t>(b)))), byteName(b));
}

TEST(Cp437, Utf8OfAFrame) {
    EXPECT_EQ(cp437ToUtf8("\xC9\xCD\xBB"), "\u2554\u2550\u2557");
    EXPECT_EQ(cp437ToUtf8("\xB0 A\x18"), "\u2591 A\u2191");
    std::string out;
    appendUtf8(out, U'\U0001F600');
    EXPECT_EQ(out, "\xF0\x9F\x98\x80");
}

}  // namespace
}  // namespace platform
