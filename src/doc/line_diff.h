// What changed between two texts of one file, line by line, as the changes window
// shows it: removed lines with "-" and their old numbers, added lines with "+" and
// their new numbers, a few unchanged lines around each change.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace doc {

struct DiffRow {
    enum class Kind : uint8_t {
        kSame,     // unchanged, numbered as in the old text
        kRemoved,  // numbered as in the old text
        kAdded,    // numbered as in the new text
        kGap,      // unchanged lines left out between two changes
    };
    Kind kind;
    int32_t line;  // 1 for the first; 0 for a gap
    std::string text;
};

// The rows that take before to after, with up to context unchanged lines around
// each change; none when the texts are alike. The fewest lines removed and added are
// found while the changes are few; past two thousand, the rest between the first
// and the last change shows as removed and added whole.
std::vector<DiffRow> diffLines(std::span<const char* const> before,
                               std::span<const char* const> after, int context = 3);

// A row as the window shows it: "-    12 text", "+    13 text", "     14 text", or the
// gap's "  ...".
std::string diffRowText(const DiffRow& row);

}  // namespace doc
