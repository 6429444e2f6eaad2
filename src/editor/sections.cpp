#include "editor/sections.h"

#include <cstring>

#include "doc/edit_file.h"

namespace editor {

using doc::EditFile;

namespace {

constexpr char kHeaderMark[] = ";===";
constexpr char kBeginOfFile[] = "Begin of File";

void copyTrimmed(const char* from, size_t length, char* buffer, size_t maxLength) {
    while (length > 0 && from[length - 1] == ' ') --length;
    if (length > maxLength) length = maxLength;
    std::memcpy(buffer, from, length);
    buffer[length] = '\0';
}

}  // namespace

bool isSectionHeader(const char* line) {
    return std::strncmp(line, kHeaderMark, sizeof kHeaderMark - 1) == 0;
}

void sectionName(const char* line, char* buffer, size_t maxLength) {
    const char* afterSemicolon = line[0] ? line + 1 : line;
    const char* space = std::strchr(line, ' ');
    if (space) {
        const char* start = space;
        while (*start == ' ') ++start;
        const size_t length = std::strcspn(start, "=");
        copyTrimmed(start, length, buffer, maxLength);
        if (buffer[0]) return;
    }
    copyTrimmed(afterSemicolon, std::strlen(afterSemicolon), buffer, maxLength);
}

int32_t countSections(const EditFile& file) {
    int32_t sections = file.count() > 0 && !isSectionHeader(file.lines()[0]) ? 1 : 0;
    for (int32_t i = 0; i < file.count(); ++i)
        if (isSectionHeader(file.lines()[i])) ++sections;
    return sections;
}

void fillSectionTable(const EditFile& file, SectionRecord* table) {
    SectionRecord* record = table;
    if (file.count() > 0 && !isSectionHeader(file.lines()[0])) {
        std::strcpy(record->name, kBeginOfFile);
        record->line = 0;
        ++record;
    }
    for (int32_t i = 0; i < file.count(); ++i) {
        if (!isSectionHeader(file.lines()[i])) continue;
        sectionName(file.lines()[i], record->name, kMenuNameLength);
        record->line = i + 1;
        ++record;
    }
}

int32_t headerAbove(const EditFile& file, int32_t index) {
    for (int32_t i = index; i >= 0; --i)
        if (isSectionHeader(file.lines()[i])) return i;
    return -1;
}

}  // namespace editor
