/*
 * Checks ContentHash, the FileStamp a TextReader takes of the file it read, and changedOnDisk,
 * which compares such a stamp with whatever the name reaches now. Each stamp is taken after the
 * file has been read to its end. The change cases show that a file counts as changed when the name
 * now reaches another file (another device or inode, following links) or other bytes. A new
 * modification time alone, or the same bytes rewritten into the same file, does not count.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>

#include "dos_files_fixture.h"
#include "test_case.h"

using namespace platform;

namespace {

// Adds the bytes in pieces of the given size with a shorter last piece: 10 bytes with piece 4 go
// in as 4, 4 and 2. piece must not be zero, or the loop never ends.
uint64_t hashOf(std::string_view bytes, size_t piece) {
    ContentHash h;
    for (size_t at = 0; at < bytes.size(); at += piece)
        h.add(bytes.data() + at, std::min(piece, bytes.size() - at));
    return h.value();
}

TEST(ContentHash, TheSameBytesCutAnyWayGiveTheSameValue) {
    std::string text;
    for (int i = 0; i < 500; ++i) text += "Line " + std::to_string(i * 7919) + "\r\n";
    const uint64_t whole = hashOf(text, text.size());
    // Each piece size must give the same value as adding the whole text at once.
    for (size_t piece : {1, 3, 7, 8, 9, 64, 1000}) EXPECT_EQ(hashOf(text, piece), whole) << piece;
}

// Edits a file might see between a load and a save: each gives another value.
TEST(ContentHash, AnyChangeGivesAnotherValue) {
    const std::string text = "Address 2:5020/9999\r\nPort 1";
    const TestCase<std::string, bool> cases[] = {
        {text, false},
        {"Address 2:5020/9998\r\nPort 1", true},  // one byte in the middle
        {"address 2:5020/9999\r\nPort 1", true},  // the first
        {"Address 2:5020/9999\r\nPort 2", true},  // the last, in an unfinished word
        {text + std::string(1, '\0'), true},      // a NUL after the end
        {text.substr(0, text.size() - 1), true},  // one byte fewer
        {"", true},
    };
    // The text is hashed in pieces of 5 and the cases in pieces of 4, so a match also shows that
    // the cut does not matter.
    const uint64_t read = hashOf(text, 5);
    for (const auto& c : cases) EXPECT_EQ(hashOf(c.in, 4) != read, c.out) << c.in;
}

TEST_F(DosFilesTest, TheReaderStampsTheFileItRead) {
    fs::current_path(root);
    const std::string bytes = "A\r\nB\x1A";
    const fs::path p = file("TNC.CTL", bytes);
    TextReader r;
    // Opened by its name in lower case: the reader matches the file's name whatever its case.
    ASSERT_TRUE(r.open("tnc.ctl"));
    std::string_view line;
    while (r.readPhysicalLine(line)) {
    }
    // Taken after the whole file has been read, so size and hash cover every byte, the Ctrl-Z
    // included.
    const FileStamp s = r.stamp();
    struct stat st;
    ASSERT_EQ(stat(p.c_str(), &st), 0);
    EXPECT_TRUE(s.known);
    EXPECT_EQ(s.device, st.st_dev);
    EXPECT_EQ(s.inode, st.st_ino);
    EXPECT_EQ(s.modifiedSeconds, st.st_mtim.tv_sec);
    EXPECT_EQ(s.modifiedNanoseconds, st.st_mtim.tv_nsec);
    EXPECT_EQ(s.size, bytes.size()) << "the Ctrl-Z is read too";
    EXPECT_EQ(s.hash, hashOf(bytes, bytes.size()));

    TextReader fromMemory;
    fromMemory.openBytes(bytes);
    // A reader filled from memory has no file behind it, so its stamp is not known.
    EXPECT_FALSE(fromMemory.stamp().known);
}

// Sets a file's modification time seconds before or after its present one.
void shiftTime(const fs::path& p, int seconds) {
    fs::last_write_time(p, fs::last_write_time(p) + std::chrono::seconds(seconds));
}

// What may happen to a file between its load and its save, and whether the save
// must ask before writing over it.
struct DiskChange {
    const char* what;
    std::function<void(const fs::path& dir)> change;
    // What changedOnDisk must return for this case.
    bool changed;
};

TEST_F(DosFilesTest, ChangedOnDiskTellsAnotherFileOrOtherBytes) {
    const DiskChange cases[] = {
        {"nothing", [](const fs::path&) {}, false},
        {"touched, the same bytes", [](const fs::path& d) { shiftTime(d / "TNC.CTL", 5); }, false},
        {"rewritten with the same bytes",
         [](const fs::path& d) { writeBytes(d / "TNC.CTL", "A\r\nB"); }, false},
        {"longer", [](const fs::path& d) { writeBytes(d / "TNC.CTL", "A\r\nB\r\nC"); }, true},
        {"same size, other bytes, later time",
         [](const fs::path& d) {
             writeBytes(d / "TNC.CTL", "A\r\nX");
             shiftTime(d / "TNC.CTL", 5);
         },
         true},
        {"same size, other bytes, the time put back",
         [](const fs::path& d) {
             const auto time = fs::last_write_time(d / "TNC.CTL");
             writeBytes(d / "TNC.CTL", "A\r\nX");
             fs::last_write_time(d / "TNC.CTL", time);
         },
         true},
        {"replaced by another file with the same bytes",
         [](const fs::path& d) {
             writeBytes(d / "NEW", "A\r\nB");
             fs::rename(d / "NEW", d / "TNC.CTL");
         },
         true},
        {"deleted", [](const fs::path& d) { fs::remove(d / "TNC.CTL"); }, true},
        {"its folder gone",
         [](const fs::path& d) {
             // The folder moves away and a plain file takes its place, so "FIDO\TNC.CTL" no longer
             // reaches any file.
             fs::rename(d, d.parent_path() / "moved");
             writeBytes(d, "a file where the folder was");
         },
         true},
        {"the name made a link to elsewhere",
         [](const fs::path& d) {
             writeBytes(d.parent_path() / "ELSEWHERE", "A\r\nB");
             fs::remove(d / "TNC.CTL");
             // The target has the very bytes that were read, but it is another file, so this still
             // counts as changed.
             fs::create_symlink("../ELSEWHERE", d / "TNC.CTL");
         },
         true},
        {"the name made a link to itself, moved",
         [](const fs::path& d) {
             fs::rename(d / "TNC.CTL", d / "REAL.CTL");
             // The link resolves to the same inode that was read, so this counts as unchanged.
             fs::create_symlink("REAL.CTL", d / "TNC.CTL");
         },
         false},
    };
    for (const DiskChange& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from a fresh fido folder and removes what earlier cases left behind:
        // the moved folder and ELSEWHERE.
        fs::current_path(root);
        fs::remove_all(root / "fido");
        fs::remove_all(root / "moved");
        fs::remove(root / "ELSEWHERE");
        file("fido/TNC.CTL", "A\r\nB");
        TextReader r;
        // The DOS name, with a backslash and upper case, reaches fido/TNC.CTL.
        ASSERT_TRUE(r.open("FIDO\\TNC.CTL"));
        std::string_view line;
        while (r.readPhysicalLine(line)) {
        }
        const FileStamp asRead = r.stamp();
        c.change(root / "fido");
        // The DOS name is resolved against the working directory, so it is set to root again
        // before the check.
        fs::current_path(root);
        EXPECT_EQ(changedOnDisk("FIDO\\TNC.CTL", asRead), c.changed);
    }
}

// A link that was there at the load is followed: the file is the link's target.
TEST_F(DosFilesTest, ALinkPresentAtTheLoadIsFollowed) {
    fs::current_path(root);
    file("real/GOLDED.CFG", "old");
    file("real/OTHER.CFG", "old");
    fs::create_symlink("real/GOLDED.CFG", root / "GOLDED.CFG");
    TextReader r;
    ASSERT_TRUE(r.open("GOLDED.CFG"));
    std::string_view line;
    while (r.readPhysicalLine(line)) {
    }
    const FileStamp asRead = r.stamp();
    EXPECT_FALSE(changedOnDisk("GOLDED.CFG", asRead));

    // The link is followed to its target, so new bytes in the target count as a change.
    writeBytes(root / "real/GOLDED.CFG", "new");  // its target changed
    EXPECT_TRUE(changedOnDisk("GOLDED.CFG", asRead));
    writeBytes(root / "real/GOLDED.CFG", "old");
    fs::remove(root / "GOLDED.CFG");
    // The other target holds the same "old" bytes, but it is another file, so this is still a
    // change.
    fs::create_symlink("real/OTHER.CFG", root / "GOLDED.CFG");  // the link turned
    EXPECT_TRUE(changedOnDisk("GOLDED.CFG", asRead));
    EXPECT_FALSE(changedOnDisk("GOLDED.CFG", FileStamp{})) << "nothing read, nothing to compare";
}

}  // namespace
