/*
 * Allocates and frees the text of single lines, each in new[] storage two bytes longer than its
 * text, leaving one spare character before the terminator. freeLineText releases that storage with
 * delete[]. newLineTextFromFile cuts a file line at its first NUL and widens each tab to 8 blanks
 * before copying. withTabsExpanded does the same widening for typed text, into a std::string.
 */
#include "doc/line_text.h"

#include <cstring>
#include <new>

namespace doc {

char* newLineText(const char* text, size_t length) {
    auto* line = new (std::nothrow) char[length + 2];
    if (!line) return nullptr;
    // The copy is skipped for an empty text, so text may be null when length is 0.
    if (length > 0) std::memcpy(line, text, length);
    line[length] = '\0';
    return line;
}

char* newLineTextFromFile(std::string_view physicalLine) {
    if (physicalLine.empty()) return newLineText("", 0);
    // A line is a C string: whatever follows a NUL cannot be held.
    if (const void* nul = std::memchr(physicalLine.data(), '\0', physicalLine.size()))
        physicalLine = physicalLine.substr(0, static_cast<const char*>(nul) - physicalLine.data());

    if (!std::memchr(physicalLine.data(), '\t', physicalLine.size()))
        return newLineText(physicalLine);
    size_t tabs = 0;
    for (char c : physicalLine) tabs += c == '\t';

    // Each tab is one character that becomes 8, adding 7 per tab: "a\tb" takes 3 + 7 = 10
    // characters.
    const size_t length = physicalLine.size() + tabs * 7;
    auto* line = new (std::nothrow) char[length + 2];
    if (!line) return nullptr;
    char* out = line;
    for (char c : physicalLine) {
        if (c == '\t') {
            std::memset(out, ' ', 8);
            out += 8;
        } else {
            *out++ = c;
        }
    }
    *out = '\0';
    return line;
}

std::string withTabsExpanded(std::string_view text) {
    std::string expanded;
    // Reserves the text's size as a lower bound; each tab adds 7 more characters.
    expanded.reserve(text.size());
    for (char c : text) {
        if (c == '\t')
            expanded.append(8, ' ');
        else
            expanded += c;
    }
    return expanded;
}

void freeLineText(char* line) {
    delete[] line;
}

}  // namespace doc
