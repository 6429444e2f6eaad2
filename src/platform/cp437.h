// The PC's character set, to Unicode and back: code page 437, or the Russian code
// page 866 when the user chooses it. The box-drawing bytes B0h-DFh and everything
// below 80h are the same in both, so frames and ASCII look alike either way; the
// functions keep the 437 in their names because that is what the screen model says.
#pragma once

#include <cstdint>
#include <string>

namespace platform {

enum class CodePage { k437 = 437, k866 = 866 };

// The code page documents are shown and typed in; 437 unless chosen otherwise.
// Files are never converted: a byte on disk is the byte on the screen.
CodePage codePage();
void selectCodePage(CodePage page);

// Reads MORVANTE_CODEPAGE, once at start, before the terminal is taken: "866" (or
// "cp866") chooses 866; unset, empty or "437" keeps 437. Any other value keeps 437
// and the answer is a message for the user; otherwise the answer is empty.
std::string selectCodePageFromEnvironment();

// The Unicode character shown for a byte of the chosen code page. 00h-1Fh and 7Fh
// are the glyphs the PC shows for them (the arrows of 18h-1Bh, for example), not
// controls.
char32_t cp437ToUnicode(uint8_t byte);

// The byte of the chosen code page for a Unicode character, or -1 when it has none.
int unicodeToCp437(char32_t ch);

// UTF-8 text of a string in the chosen code page.
std::string cp437ToUtf8(const std::string& text);
void appendUtf8(std::string& out, char32_t ch);

}  // namespace platform
