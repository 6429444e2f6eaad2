// Code page 437, the PC's character set, to Unicode and back.
#pragma once

#include <cstdint>
#include <string>

namespace platform {

// The Unicode character shown for a code-page-437 byte. 00h-1Fh and 7Fh are the
// glyphs the PC shows for them (the arrows of 18h-1Bh, for example), not controls.
char32_t cp437ToUnicode(uint8_t byte);

// The byte for a Unicode character, or -1 when code page 437 has none.
int unicodeToCp437(char32_t ch);

// UTF-8 text of a code-page-437 string.
std::string cp437ToUtf8(const std::string& text);
void appendUtf8(std::string& out, char32_t ch);

}  // namespace platform
