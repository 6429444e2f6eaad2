// Memory that runs out while a file is loaded or saved: a failure the caller can
// report, never an abort that would lose every other file's edits. The test program's
// operator new refuses large blocks while a test asks it to.
#include <gtest/gtest.h>

#include <string>

#include "doc_test_support.h"
#include "large_blocks_refused.h"

namespace doc {

using screen::halfColumns;

namespace {

class OutOfMemoryTest : public DocTest {};

TEST_F(OutOfMemoryTest, LoadReturnsZeroWithoutAWord) {
    const std::string big(2 * LargeBlocksRefused::kLarge, 'x');
    writeBytes(dir / "TNC.CTL", big);
    fillPattern();
    const std::string before = snapshot();
    auto file = entryFor("TNC.CTL");
    int loaded = -1;
    {
        LargeBlocksRefused refused;
        loaded = file->loadLines();
    }
    EXPECT_EQ(loaded, 0);
    EXPECT_EQ(m().waits, 0) << "the caller says that memory ran out";
    EXPECT_EQ(file->notLoaded, 1);
    EXPECT_EQ(file->lines().capacity(), 0) << "nothing held";
    EXPECT_EQ(snapshot(), before) << "the progress window is closed";
    // With memory back, the same entry loads.
    EXPECT_EQ(file->loadLines(), 1);
    EXPECT_EQ(file->count(), 1);
}

TEST_F(OutOfMemoryTest, SaveShowsTheErrorBoxAndKeepsTheLines) {
    auto file = loaded("TNC.CTL", "A\r\nB");
    const std::string longLine(2 * LargeBlocksRefused::kLarge, 'z');
    replaceLine(*file, 0, longLine);
    const std::string message = " Error Write File TNC.CTL: Cannot allocate memory ";
    const int left = halfColumns - static_cast<int>(message.size()) / 2 - 1;
    m().text("y");
    m().step([&] { EXPECT_EQ(row(10, left, static_cast<int>(message.size())), message); });
    m().key(0x1C0D);
    int saved = -1;
    {
        LargeBlocksRefused refused;
        saved = file->saveAndRelease();
    }
    EXPECT_EQ(saved, 0);
    EXPECT_TRUE(m().scriptEmpty());
    EXPECT_EQ(readBytes(dir / "TNC.CTL"), "A\r\nB");
    EXPECT_EQ(file->modified, 1);
    EXPECT_EQ(linesOf(*file), (std::vector<std::string>{longLine, "B"}));
}

}  // namespace

}  // namespace doc
