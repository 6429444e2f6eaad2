/*
 * Recognises section headers by their ";===" start and derives section names and a record table
 * from a document's lines. countSections and fillSectionTable share one rule, an extra "Begin of
 * File" entry when the first line is not a header, so a table sized by countSections is filled
 * exactly. headerAbove walks upward to the header a line belongs to.
 */
#include "editor/sections.h"

#include <cstring>

namespace editor {

namespace {

constexpr char kHeaderMark[] = ";===";
constexpr char kBeginOfFile[] = "Begin of File";

void copyTrimmed(const char* from, size_t length, char* buffer, size_t maxLength) {
    while (length > 0 && from[length - 1] == ' ') --length;
    // The buffer must hold maxLength + 1 bytes, for the terminating NUL.
    if (length > maxLength) length = maxLength;
    std::memcpy(buffer, from, length);
    buffer[length] = '\0';
}

}  // namespace

bool isSectionHeader(const char* line) {
    // The size less one leaves out the NUL, so only the four mark characters are compared.
    return std::strncmp(line, kHeaderMark, sizeof kHeaderMark - 1) == 0;
}

void sectionName(const char* line, char* buffer, size_t maxLength) {
    const char* afterSemicolon = line[0] ? line + 1 : line;
    const char* space = std::strchr(line, ' ');
    if (space) {
        const char* start = space;
        while (*start == ' ') ++start;
        // For ";=== Modem ====", start is at 'M' and the length is 6 ("Modem "); trimming leaves
        // "Modem".
        const size_t length = std::strcspn(start, "=");
        copyTrimmed(start, length, buffer, maxLength);
        if (buffer[0]) return;
    }
    copyTrimmed(afterSemicolon, std::strlen(afterSemicolon), buffer, maxLength);
}

int32_t countSections(LineTexts lines) {
    int32_t sections = !lines.empty() && !isSectionHeader(lines[0]) ? 1 : 0;
    for (const char* line : lines)
        if (isSectionHeader(line)) ++sections;
    return sections;
}

void fillSectionTable(LineTexts lines, std::span<SectionRecord> table) {
    auto record = table.begin();
    if (!lines.empty() && !isSectionHeader(lines[0]) && record != table.end()) {
        std::strcpy(record->name, kBeginOfFile);
        record->line = 0;
        ++record;
    }
    for (size_t i = 0; i < lines.size() && record != table.end(); ++i) {
        if (!isSectionHeader(lines[i])) continue;
        sectionName(lines[i], record->name, kMenuNameLength);
        record->line = static_cast<int32_t>(i + 1);
        ++record;
    }
}

int32_t headerAbove(LineTexts lines, int32_t index) {
    for (int32_t i = index; i >= 0; --i)
        if (isSectionHeader(lines[static_cast<size_t>(i)])) return i;
    return -1;
}

}  // namespace editor
