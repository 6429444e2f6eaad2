#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "doc_test_support.h"
#include "screen/colour_scheme.h"
#include "test_case.h"

namespace doc {

using screen::colourScheme;
using screen::halfColumns;
using screen::kSlotEditSelectedComment;
using screen::screenColumns;
using screen::screenRows;

namespace {

using Lines = std::vector<std::string>;

struct Saved {
    Lines lines;        // what loadLines holds
    std::string bytes;  // what a save of those lines writes
};

const std::string kLong300(300, 'a');
const std::string kTabs40(40, '\t');

const TestCase<std::string, Saved> kLoadCases[] = {
    // An empty file is one empty line, and saved it stays empty.
    {"", {{""}, ""}},
    // A final line end gives a final empty line; no line end is added after it.
    {"A\r\nB\r\n", {{"A", "B", ""}, "A\r\nB\r\n"}},
    {"A\r\nB", {{"A", "B"}, "A\r\nB"}},
    // A lone LF ends a line too; saving writes CR LF.
    {"A\nB\n", {{"A", "B", ""}, "A\r\nB\r\n"}},
    // A lone CR is text.
    {"A\rB\r\n", {{"A\rB", ""}, "A\rB\r\n"}},
    // Every tab is exactly 8 spaces, without tab stops; the spaces are saved.
    {"x\ty", {{"x        y"}, "x        y"}},
    {"\t;\tz\r\n", {{"        ;        z", ""}, "        ;        z\r\n"}},
    // A Ctrl-Z as the file's last byte ends the text and is not written back.
    {"A\r\nB\x1A", {{"A", "B"}, "A\r\nB"}},
    // Long lines are kept whole, before and after tab expansion.
    {kLong300 + "\r\nB", {{kLong300, "B"}, kLong300 + "\r\nB"}},
    {std::string(254, 'b') + "\r\n", {{std::string(254, 'b'), ""}, std::string(254, 'b') + "\r\n"}},
    {kTabs40, {{std::string(320, ' ')}, std::string(320, ' ')}},
};

class LoadTest : public DocTest {};

TEST_F(LoadTest, LinesAndTheBytesTheyAreSavedAs) {
    for (const auto& c : kLoadCases) {
        SCOPED_TRACE(::testing::PrintToString(c.in));
        auto file = loaded("TNC.CTL", c.in);
        EXPECT_EQ(linesOf(*file), c.out.lines);
        EXPECT_EQ(file->notLoaded, 0);
        EXPECT_EQ(file->modified, 0);

        file->modified = 1;
        m().text("y");
        EXPECT_EQ(file->saveAndRelease(), 1);
        EXPECT_EQ(readBytes(dir / "TNC.CTL"), c.out.bytes);
        EXPECT_TRUE(m().scriptEmpty());
    }
}

struct Size {
    int lines;
    bool finalLineEnd;
};
struct Grown {
    int32_t count;
    int32_t capacity;
};

// The array starts at 500 slots (3000 for T-MAIL.CTL) and grows by 500 whenever the
// count reaches the capacity, so count < capacity always holds.
const TestCase<std::pair<std::string, Size>, Grown> kCapacityCases[] = {
    {{"TNC.CTL", {600, false}}, {600, 1000}},
    {{"TNC.CTL", {600, true}}, {601, 1000}},
    {{"TNC.CTL", {499, false}}, {499, 500}},
    {{"TNC.CTL", {500, false}}, {500, 1000}},
    {{"T-MAIL.CTL", {10, true}}, {11, 3000}},
    {{"T-MAIL.CTL", {3000, false}}, {3000, 3500}},
    // The name is compared exactly: only the file in the current directory is T-MAIL.CTL.
    {{"SUB\\T-MAIL.CTL", {10, false}}, {10, 500}},
    // Far past 16,383 lines: the document is held whole.
    {{"T-MAIL.CTL", {20000, true}}, {20001, 20500}},
};

TEST_F(LoadTest, CapacityStartsAndGrowsInSteps) {
    fs::create_directory(dir / "SUB");
    for (const auto& c : kCapacityCases) {
        const auto& [name, size] = c.in;
        SCOPED_TRACE(name + " " + std::to_string(size.lines));
        std::string text;
        for (int i = 1; i <= size.lines; ++i) {
            text += "Line " + std::to_string(i);
            if (i < size.lines || size.finalLineEnd) text += "\r\n";
        }
        writeBytes(dir / (name == "SUB\\T-MAIL.CTL" ? "SUB/T-MAIL.CTL" : name), text);
        auto file = entryFor(name);
        ASSERT_EQ(file->loadLines(), 1);
        EXPECT_EQ(file->count(), c.out.count);
        EXPECT_EQ(file->lines().capacity(), c.out.capacity);
        EXPECT_STREQ(file->lines()[size.lines - 1], ("Line " + std::to_string(size.lines)).c_str());
    }
}

TEST_F(LoadTest, ProgressWindowIsClosedAfterLoading) {
    fillPattern();
    const std::string before = snapshot();
    auto file = loaded("TNC.CTL", "A\r\n");
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(m().waits, 0) << "a successful load waits for nothing";
}

// A file that cannot be opened for reading and writing: missing, a directory,
// read-only (no write bit; DOS's read-only attribute stops root as well), or a name
// that leads to a FIFO or a device, which would block or never end.
TEST_F(LoadTest, FileThatCannotBeOpenedShowsErrorOpenAndStaysNotLoaded) {
    writeBytes(dir / "RO.CTL", "A\r\n");
    fs::permissions(dir / "RO.CTL", fs::perms::owner_read | fs::perms::group_read);
    fs::create_directory(dir / "DIR.CTL");
    ASSERT_EQ(mkfifo((dir / "FIFO.CTL").c_str(), 0666), 0);
    fs::create_symlink("/dev/zero", dir / "ZERO.CTL");
    // Without the check for regular files the FIFO blocks for ever: end the test
    // program instead of hanging it.
    alarm(20);
    const TestCase<std::string, std::string> cases[] = {
        {"RO.CTL", "Permission denied"},    {"GONE.CTL", "No such file or directory"},
        {"DIR.CTL", "Is a directory"},      {"FIFO.CTL", "Not a regular file"},
        {"ZERO.CTL", "Not a regular file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in);
        fillPattern();
        const std::string before = snapshot();
        auto file = entryFor(c.in);
        const std::string text = " Error Open " + c.in + ": " + c.out + " ";
        const int left = halfColumns - static_cast<int>(text.size()) / 2 - 1;  // 1-based frame
        m().step([&] {
            EXPECT_EQ(row(10, left, static_cast<int>(text.size())), text);
            EXPECT_EQ(charAt(left - 1, 10), 0xBA) << "left frame edge";
            EXPECT_EQ(charAt(left - 1, 9), 0xC9) << "top-left corner on row 10 (1-based)";
            EXPECT_EQ(attrAt(left, 10), colourScheme[kSlotEditSelectedComment]);
        });
        m().key(0x011B);
        EXPECT_EQ(file->loadLines(), 0);
        EXPECT_TRUE(m().scriptEmpty()) << "the error waits for one key";
        EXPECT_EQ(file->notLoaded, 1);
        EXPECT_EQ(file->lines().capacity(), 0) << "nothing held";
        EXPECT_EQ(file->count(), 0);
        EXPECT_EQ(snapshot(), before);
        // Releasing an entry that never loaded asks nothing and writes nothing.
        EXPECT_EQ(file->saveAndRelease(), 1);
    }
    alarm(0);
    EXPECT_EQ(readBytes(dir / "RO.CTL"), "A\r\n");
    EXPECT_FALSE(fs::exists(dir / "GONE.CTL"));
}

TEST_F(LoadTest, ChangesToTheLinesMarkTheFileAndSetTheListsCount) {
    // A loaded line of any length takes a ";" in front, as the comment switch puts
    // it; the list shows as many lines as the store holds after every change.
    auto file = loaded("TNC.CTL", "Port COM1\r\n\tx\r\n" + kLong300);
    for (int32_t i = 0; i < file->count(); ++i)
        ASSERT_TRUE(file->replace(i, ";" + std::string(file->lines()[i])));
    EXPECT_EQ(linesOf(*file), (Lines{";Port COM1", ";        x", ";" + kLong300}));
    EXPECT_EQ(file->modified, 1);
    ASSERT_TRUE(file->insert(3, "last"));
    EXPECT_EQ(file->count(), 4);
    ASSERT_TRUE(file->erase(0, 2));
    EXPECT_EQ(file->count(), 2);
    ASSERT_TRUE(file->move(0, 1, 1));
    EXPECT_EQ(linesOf(*file), (Lines{"last", ";" + kLong300}));
    EXPECT_EQ(file->count(), 2);
}

TEST_F(LoadTest, ConstructorSetsThePane) {
    EditFile file;
    EXPECT_EQ(file.x1(), 1);
    EXPECT_EQ(file.y1(), 1);
    EXPECT_EQ(file.x2(), screenColumns - 2);
    EXPECT_EQ(file.y2(), screenRows - 4);
    EXPECT_EQ(file.count(), 0);
    EXPECT_EQ(file.notLoaded, 1);
    EXPECT_EQ(file.modified, 0);
    EXPECT_EQ(file.barAttr(), 0x4E);
    EXPECT_EQ(file.normalAttr(), 0x1E);
}

TEST_F(LoadTest, RowTextIsTheLineIn78Columns) {
    auto file = loaded("TNC.CTL", "Short\r\n" + kLong300);
    char buffer[256];
    const TestCase<const void*, std::string> cases[] = {
        {file->itemAt(0), "Short" + std::string(73, ' ')},
        {file->itemAt(1), std::string(78, 'a')},
        {nullptr, std::string(78, ' ')},
    };
    for (const auto& c : cases) {
        file->formatItem(c.in, buffer);
        EXPECT_EQ(std::string(buffer), c.out);
    }
}

}  // namespace

// A name too long for the screen keeps its end behind "...", so the window fits and
// takes its text with it when it closes.
TEST_F(LoadTest, LongNameKeepsTheWindowOnTheScreen) {
    const std::string name =
        "C:\\" + std::string(60, 'D') + "\\" + std::string(20, 'E') + "\\GONE.CTL";
    fillPattern();
    const std::string before = snapshot();
    auto file = entryFor(name);
    m().step([&] {
        EXPECT_EQ(charAt(0, 9), 0xC9) << "the frame spans the screen less the shadow";
        EXPECT_EQ(charAt(78, 9), 0xBB);
        EXPECT_EQ(row(10, 1, 15), " Error Open ...");
        EXPECT_NE(row(10).find("\\GONE.CTL: No such file or directory "), std::string::npos);
    });
    m().key(0x011B);
    EXPECT_EQ(file->loadLines(), 0);
    EXPECT_TRUE(snapshot() == before);
}

}  // namespace doc
