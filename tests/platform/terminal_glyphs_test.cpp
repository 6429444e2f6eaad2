/*
 * Tests the two byte-to-character maps. lineSetLetter gives a letter for bytes drawn from the
 * terminal's line set and 0 for the rest. asciiFallback gives a close ASCII character for any
 * byte.
 */
#include "platform/terminal_glyphs.h"

#include <gtest/gtest.h>

#include <vector>

#include "test_case.h"
#include "test_support.h"

namespace platform {
namespace {

TEST(TerminalGlyphs, FramesAndShadesUseTheLineSet) {
    // Rows whose output is 0 are bytes the line set does not cover, including a plain letter and
    // zero.
    const std::vector<TestCase<uint8_t, char>> table = {
        {0xC9, 'l'}, {0xCD, 'q'}, {0xBB, 'k'}, {0xBA, 'x'}, {0xBC, 'j'}, {0xC8, 'm'},  // double
        {0xDA, 'l'}, {0xC4, 'q'}, {0xBF, 'k'}, {0xB3, 'x'}, {0xD9, 'j'}, {0xC0, 'm'},  // single
        {0xC3, 't'}, {0xB4, 'u'}, {0xC2, 'w'}, {0xC1, 'v'}, {0xC5, 'n'}, {0xCE, 'n'},  // joints
        {0xB0, 'a'}, {0xB2, 'a'}, {0xDB, '0'},                                         // shades
        {0x18, '-'}, {0x19, '.'}, {0x1A, '+'}, {0x1B, ','}, {0xF8, 'f'},  // arrows, degree
        {'A', 0},    {0x82, 0},   {0x00, 0},                              // none
    };
    for (const auto& c : table) EXPECT_EQ(lineSetLetter(c.in), c.out) << byteName(c.in);
}

TEST(TerminalGlyphs, OtherBytesFallBackToCloseAscii) {
    const std::vector<TestCase<uint8_t, char>> table = {
        {'A', 'A'},  {'~', '~'},  {0x00, ' '}, {0x01, 'o'}, {0x18, '^'}, {0x1B, '<'}, {0x7F, '^'},
        {0x80, 'C'}, {0x82, 'e'}, {0x8E, 'A'}, {0x9A, 'U'}, {0xA4, 'n'}, {0xC9, '+'}, {0xCD, '='},
        {0xBA, '|'}, {0xC4, '-'}, {0xB0, '#'}, {0xE1, 'B'}, {0xF1, '+'}, {0xF8, 'o'}, {0xFF, ' '},
    };
    for (const auto& c : table) EXPECT_EQ(asciiFallback(c.in), c.out) << byteName(c.in);
    // Every one of the 256 byte values must map to a printable ASCII character, from space up to
    // but not including DEL.
    for (int b = 0; b < 256; ++b) {
        const char ch = asciiFallback(static_cast<uint8_t>(b));
        EXPECT_TRUE(ch >= 0x20 && ch < 0x7F) << byteName(static_cast<uint8_t>(b));
    }
}

}  // namespace
}  // namespace platform
