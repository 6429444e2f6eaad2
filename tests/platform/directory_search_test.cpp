/*
 * Checks the DOS-style wildcard matcher against a table of pattern and name pairs, then runs
 * DirectorySearch over the fixture's scratch tree, which is drive D:, with the host root as C:.
 * The search helper turns a findFirst/findNext loop into a list of name and attribute pairs, so a
 * pattern's whole result can be compared at once. The expected listings are in byte order, with
 * directories carrying attribute 16 and plain files 0. At a drive's root no "." or ".." is listed;
 * below a root they come first.
 */
#include <gtest/gtest.h>

#include "dos_files_fixture.h"
#include "test_case.h"

using namespace platform;

namespace {

// Per the table, "*.COM" matches "command.com" in any case but not "command.com.bak". "NAME.*"
// also takes "name", which has no dot. "*." takes only names without a dot. "?" needs exactly one
// character, so it fails on an empty name.
TEST(Wildcards, MatchAsDosDid) {
    const TestCase<std::pair<std::string, std::string>, bool> cases[] = {
        {{"*.*", "README"}, true},
        {{"*.*", "a.b.c"}, true},
        {{"*.*", ".."}, true},
        {{"*", "x.y"}, true},
        {{"*.COM", "command.com"}, true},
        {{"*.COM", "command.com.bak"}, false},
        {{"*.com", "COMMAND.COM"}, true},
        {{"*.EXE", "setup.exe"}, true},
        {{"T?MAIL.CTL", "t-mail.ctl"}, true},
        {{"T?MAIL.CTL", "tmail.ctl"}, false},
        {{"NAME.*", "name"}, true},
        {{"NAME.*", "name.txt"}, true},
        {{"NAME.*", "names"}, false},
        {{"*.", "README"}, true},
        {{"*.", "read.me"}, false},
        {{"*.c?l", "x.ctl"}, true},
        {{"a*b*c", "aXbYbZc"}, true},
        {{"a*b*c", "aXbYbZ"}, false},
        {{"?", ""}, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(wildcardMatch(c.in.first, c.in.second), c.out)
            << c.in.first << " " << c.in.second;
}

// findFirst fills e and says whether anything matched, and findNext continues on the same
// DirectorySearch, so both calls must go to one object in this order. The loop stops at the first
// false, so a missing folder or no match gives an empty list.
std::vector<std::pair<std::string, int>> search(const std::string& pattern, uint8_t attribute) {
    std::vector<std::pair<std::string, int>> out;
    DirectorySearch s;
    FoundEntry e;
    for (bool ok = s.findFirst(pattern, attribute, e); ok; ok = s.findNext(e))
        out.emplace_back(e.name, e.attribute);
    return out;
}

// Mixed-case names, a dot-file, a dot-folder and a long name show in the listings that case is
// kept, hidden names are dropped and names are not cut short.
TEST_F(DosFilesTest, DirectorySearchFindsAsDos) {
    for (const char* f : {"Command.com", "setup.EXE", "run.bat", "readme", ".hidden",
                          "very_long_filename.config", "UTIL/x.com"})
        file(f);
    dir("comms");
    dir(".git");
    using Found = std::vector<std::pair<std::string, int>>;

    // A root: no "." or "..", no dot-files, long names in full.
    EXPECT_EQ(search("D:\\*.*", kAttrDirectory), (Found{{"Command.com", 0},
                                                        {"UTIL", 16},
                                                        {"comms", 16},
                                                        {"readme", 0},
                                                        {"run.bat", 0},
                                                        {"setup.EXE", 0},
                                                        {"very_long_filename.config", 0}}));
    // With attribute 0 the directories UTIL and comms drop out, and only files remain.
    EXPECT_EQ(search("D:\\*.*", 0), (Found{{"Command.com", 0},
                                           {"readme", 0},
                                           {"run.bat", 0},
                                           {"setup.EXE", 0},
                                           {"very_long_filename.config", 0}}));
    // A lower-case drive letter and a forward slash still reach D:, and the pattern's case does
    // not matter.
    EXPECT_EQ(search("d:/*.COM", kAttrDirectory), (Found{{"Command.com", 0}}));
    EXPECT_EQ(search("D:\\util\\*.*", kAttrDirectory),
              (Found{{".", 16}, {"..", 16}, {"x.com", 0}}));
    EXPECT_EQ(search("D:\\*.ZIP", kAttrDirectory), Found{});
    EXPECT_EQ(search("D:\\NOSUCH\\*.*", kAttrDirectory), Found{});

    // Seen from C:, the same folder is no root and has its "..".
    const Found fromC = search("C:" + root.string() + "/UTIL/*.*", kAttrDirectory);
    EXPECT_EQ(fromC, (Found{{".", 16}, {"..", 16}, {"x.com", 0}}));

    // A pattern with no drive or folder is taken relative to the host working directory, here
    // D:\UTIL.
    fs::current_path(root / "UTIL");
    EXPECT_EQ(search("*.COM", 0), (Found{{"x.com", 0}}));

    // Whether a file may be run, for the program chooser.
    fs::permissions(root / "run.bat", fs::perms(0755));
    std::vector<std::string> runnable;
    DirectorySearch s;
    FoundEntry e;
    for (bool ok = s.findFirst("D:\\*.*", kAttrDirectory, e); ok; ok = s.findNext(e))
        if (e.executable) runnable.push_back(e.name);
    EXPECT_EQ(runnable, std::vector<std::string>{"run.bat"});
    // canReadDirectory resolves the DOS name through the drive map, so the unmapped Q: gives false
    // just as a missing folder does.
    EXPECT_TRUE(canReadDirectory("D:\\COMMS"));
    EXPECT_FALSE(canReadDirectory("D:\\NOSUCH"));
    EXPECT_FALSE(canReadDirectory("Q:\\"));
}

}  // namespace
