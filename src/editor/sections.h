// Sections of a document: a line that begins ";===" is a section header, and the
// words after it name the section, for the section menu and for the pane's frame.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace editor {

// Longest name a section menu record holds, and the room on the frame.
constexpr size_t kMenuNameLength = 39;
constexpr size_t kFrameNameLength = 42;

// The section menu's record: the name, and the 1-based line number of the header
// (0 for "Begin of File", which stands for the lines before the first header).
struct SectionRecord {
    char name[kMenuNameLength + 1];
    int32_t line;
};

bool isSectionHeader(const char* line);

// The name of a header line in buffer, at most maxLength characters. Usually the
// words between the two runs of "=" (";=== Modem ====" gives "Modem"): from after
// the first space and the spaces after it, up to the first "=", without the blanks
// before it. A header without a space gives the text after its ";". A header whose
// name part is empty (";=== ====") is named by the text after its ";" as well, so
// that no menu row is blank.
void sectionName(const char* line, char* buffer, size_t maxLength);

// A document's lines, in order.
using LineTexts = std::span<const char* const>;

// The number of headers, plus one when the first line is not a header.
int32_t countSections(LineTexts lines);

// Fills the records of table (countSections of them): "Begin of File" first when
// the first line is not a header, then one record per header in file order.
void fillSectionTable(LineTexts lines, std::span<SectionRecord> table);

// The index of the nearest header at or above index, or -1 when there is none.
// Pre: index < lines.size().
int32_t headerAbove(LineTexts lines, int32_t index);

}  // namespace editor
