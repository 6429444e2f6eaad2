// The storage of one line of a document: its text, one spare character and the
// terminator, as the DOS program laid its lines out. The line store makes every
// line it holds with these and frees it with freeLineText; the clipboard keeps its
// copies the same way.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace doc {

// A copy of length characters of text in storage of length + 2 bytes, NUL-terminated;
// null when memory ran out.
char* newLineText(const char* text, size_t length);
inline char* newLineText(std::string_view text) {
    return newLineText(text.data(), text.size());
}

// The text a physical line of a file gives: it ends at the first NUL, and every tab
// becomes exactly 8 spaces (no tab stops). Nothing is cut: a line keeps all of its
// characters whatever its length, so saving it gives back the same line. Null when
// memory ran out.
char* newLineTextFromFile(std::string_view physicalLine);

// The text with every tab turned into 8 spaces, as a line read from a file gets it;
// a text typed with a tab in it is held this way, so that it is the line the file
// gives back once it is saved.
std::string withTabsExpanded(std::string_view text);

// Accepts null.
void freeLineText(char* line);

// Whether a line can hold text: a NUL would end it, a line feed would split it, a
// Ctrl-Z would end the file and a tab would come back as 8 spaces when it is read
// again, so no line holds one. A carriage
// return is kept: the file is read with only a CR LF pair taken as a line end, so a
// lone one comes back where it was (and a file may hold one from the start).
inline bool fitsInLine(std::string_view text) {
    return text.find_first_of(std::string_view("\0\t\n\x1A", 4)) == std::string_view::npos;
}

// A line with a ";" first is commented out: the mailer skips it.
inline bool isCommented(const char* line) {
    return line[0] == ';';
}

}  // namespace doc
