// The changes between two texts of a file as the changes window shows them: the
// fewest lines removed and added, numbered, with context and gaps.
#include "doc/line_diff.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using doc::diffLines;
using doc::diffRowText;

namespace {

// The window's rows for the lines before and after, with one line of context.
std::vector<std::string> rows(const std::vector<const char*>& before,
                              const std::vector<const char*>& after, int context = 1) {
    // Each DiffRow goes through diffRowText, so the cases compare plain strings. The expected rows
    // have a sign column ('-' for removed, '+' for added, a space for context), the line number
    // right-aligned in six columns, a space, then the text.
    std::vector<std::string> out;
    for (const doc::DiffRow& r : diffLines(before, after, context)) out.push_back(diffRowText(r));
    return out;
}

// The want list is empty when the two texts are alike.
struct DiffCase {
    const char* what;
    std::vector<const char*> before, after;
    std::vector<std::string> want;
};

TEST(LineDiff, RowsForEachKindOfChange) {
    const std::vector<DiffCase> cases = {
        {"alike", {"a", "b"}, {"a", "b"}, {}},
        {"one line changed, context around it",
         {"a", "b", "c", "d", "e"},
         {"a", "b", "C", "d", "e"},
         {"      2 b", "-     3 c", "+     3 C", "      4 d"}},
        {"a line inserted: the lines after it keep their text",
         {"a", "b", "c"},
         {"a", "new", "b", "c"},
         {"      1 a", "+     2 new", "      2 b"}},
        {"a line deleted at the start", {"a", "b", "c"}, {"b", "c"}, {"-     1 a", "      2 b"}},
        {"everything deleted", {"a", "b"}, {}, {"-     1 a", "-     2 b"}},
        {"from nothing", {}, {"a"}, {"+     1 a"}},
        {"two changes far apart: a gap between them",
         {"1", "2", "3", "4", "5", "6", "7", "8"},
         {"x", "2", "3", "4", "5", "6", "7", "y"},
         {"-     1 1", "+     1 x", "      2 2", "  ...", "      7 7", "-     8 8", "+     8 y"}},
        {"a line moved: removed where it was, added where it is",
         {"a", "b", "c", "d"},
         {"b", "c", "a", "d"},
         {"-     1 a", "      2 b", "      3 c", "+     3 a", "      4 d"}},
    };
    // Every case runs with rows' default of one line of context.
    for (const DiffCase& c : cases) EXPECT_EQ(rows(c.before, c.after), c.want) << c.what;
}

TEST(LineDiff, ALargeFileWithOneChangeShowsOnlyIt) {
    // The before and after vectors point into these strings, so text must stay alive and unresized
    // while they are used.
    std::vector<std::string> text;
    for (int i = 0; i < 16000; ++i) text.push_back("line " + std::to_string(i));
    std::vector<const char*> before, after;
    for (const std::string& t : text) before.push_back(t.c_str());
    after = before;
    after[8000] = "changed";
    EXPECT_EQ(rows(before, after, 0),
              (std::vector<std::string>{"-  8001 line 8000", "+  8001 changed"}));
}

}  // namespace
