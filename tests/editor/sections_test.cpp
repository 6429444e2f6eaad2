#include "editor/sections.h"

#include <gtest/gtest.h>

#include <string>

#include "test_case.h"

namespace editor {

namespace {

struct Named {
    const char* line;
    size_t room;
};

const TestCase<Named, std::string> kNames[] = {
    // The usual form: the words between the two runs of "=".
    {{";=== Modem ========", kMenuNameLength}, "Modem"},
    {{";===   Paths and   Dirs   =====", kMenuNameLength}, "Paths and   Dirs"},
    // A name without a run of "=" after it keeps its words, without trailing blanks.
    {{";=== Events  ", kMenuNameLength}, "Events"},
    // "=" right after the name: the name keeps its last letter.
    {{";=== Modem=====", kMenuNameLength}, "Modem"},
    // No space: the text after the ";".
    {{";===Modem===", kMenuNameLength}, "===Modem==="},
    // Nothing between the runs: the text after the ";", so no row is blank.
    {{";=== =====", kMenuNameLength}, "=== ====="},
    // Longer names are cut to the room there is.
    {{";=== 0123456789012345678901234567890123456789012345 ==", kMenuNameLength},
     "012345678901234567890123456789012345678"},
    {{";=== 0123456789012345678901234567890123456789012345 ==", kFrameNameLength},
     "012345678901234567890123456789012345678901"},
};

TEST(SectionName, TakesTheWordsOfTheHeader) {
    for (const auto& c : kNames) {
        char buffer[64];
        sectionName(c.in.line, buffer, c.in.room);
        EXPECT_EQ(buffer, c.out) << c.in.line;
    }
}

TEST(SectionHeader, IsALineThatBeginsWithTheMark) {
    EXPECT_TRUE(isSectionHeader(";==="));
    EXPECT_TRUE(isSectionHeader(";=== Modem"));
    EXPECT_FALSE(isSectionHeader(";== Modem"));
    EXPECT_FALSE(isSectionHeader(" ;=== Modem"));
    EXPECT_FALSE(isSectionHeader(""));
}

}  // namespace

}  // namespace editor
