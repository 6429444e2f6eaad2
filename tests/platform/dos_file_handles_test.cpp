/*
 * Tests the single-file services through DOS names in any letter case, resolved against the
 * fixture's drive D:. These services are existence checks, create, rename, delete and opening for
 * writing. Each test first moves the host working directory to the scratch root, so relative names
 * such as "A.TXT" land there. BinaryFile is checked for in-place writes that keep the file's
 * length and for Create, which truncates.
 */
#include <gtest/gtest.h>

#include "dos_files_fixture.h"
#include "test_case.h"

using namespace platform;

namespace {

TEST_F(DosFilesTest, ExistenceCreateRenameDelete) {
    file("a.txt");
    dir("sub");
    fs::current_path(root);
    EXPECT_TRUE(fileExists("A.TXT"));
    EXPECT_TRUE(fileExists("SUB"));
    EXPECT_TRUE(isDirectory("sub"));
    EXPECT_FALSE(isDirectory("a.txt"));
    EXPECT_FALSE(fileExists("B.TXT"));
    // An empty name resolves to no file, not to the current folder.
    EXPECT_FALSE(fileExists(""));

    ASSERT_TRUE(createFile("New.Cfg"));
    EXPECT_TRUE(fs::exists(root / "New.Cfg"));
    EXPECT_EQ(fs::file_size(root / "New.Cfg"), 0u);

    // "new.cfg" finds the existing New.Cfg case-insensitively, so the rename is refused rather
    // than replacing that file.
    EXPECT_FALSE(renameFile("A.TXT", "new.cfg"));  // DOS does not rename onto a file
    ASSERT_TRUE(renameFile("A.TXT", "SUB\\B.TXT"));
    EXPECT_TRUE(fs::exists(root / "sub/B.TXT"));
    EXPECT_FALSE(fs::exists(root / "a.txt"));

    // deleteFile refuses a directory. A second delete of the same name fails because the file is
    // gone.
    EXPECT_FALSE(deleteFile("SUB"));
    EXPECT_TRUE(deleteFile("sub\\b.txt"));
    EXPECT_FALSE(deleteFile("sub\\b.txt"));
}

// Root may write anything, so the read-only test must rest on the permission bits.
TEST_F(DosFilesTest, ReadOnlyFilesCannotBeOpenedForWriting) {
    fs::path ro = file("ro.cfg", "old");
    fs::permissions(ro, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    file("rw.cfg", "old");
    dir("sub");
    fs::current_path(root);

    EXPECT_FALSE(canOpenReadWrite("RO.CFG"));
    EXPECT_TRUE(canOpenReadWrite("RW.CFG"));
    EXPECT_FALSE(canOpenReadWrite("SUB"));
    EXPECT_FALSE(canOpenReadWrite("NONE.CFG"));

    BinaryFile f;
    EXPECT_FALSE(f.open("RO.CFG", BinaryFile::Mode::ReadWrite));
    EXPECT_FALSE(f.open("RO.CFG", BinaryFile::Mode::Create));
    EXPECT_FALSE(f.open("NONE.CFG", BinaryFile::Mode::ReadWrite));
    // None of the failed opens, Create included, touched the bytes.
    EXPECT_EQ(readBytes(ro), "old");

    TextReader r;
    EXPECT_FALSE(r.openReadWrite("RO.CFG"));
    EXPECT_TRUE(r.open("RO.CFG"));
    EXPECT_TRUE(r.openReadWrite("RW.CFG"));
}

TEST_F(DosFilesTest, BinaryFileWritesInPlaceWithoutShortening) {
    fs::path p = file("bin.cfg", std::string("0123456789\x1A\r\n", 13));
    fs::current_path(root);
    BinaryFile f;
    ASSERT_TRUE(f.open("BIN.CFG", BinaryFile::Mode::ReadWrite));
    char buffer[32] = {};
    EXPECT_EQ(f.read(buffer, sizeof buffer), 13u);  // binary: Ctrl-Z and CR LF are bytes
    EXPECT_EQ(std::string(buffer, 13), std::string("0123456789\x1A\r\n", 13));
    ASSERT_TRUE(f.seek(0));
    ASSERT_TRUE(f.write("ab\n", 3));
    ASSERT_TRUE(f.close());
    // Writing 3 bytes at offset 0 overwrites only the first three of the 13, so "0123456789..."
    // becomes "ab\n3456789..." and the length stays 13.
    EXPECT_EQ(readBytes(p), std::string("ab\n3456789\x1A\r\n", 13));

    // Create truncates, so after writing "z" the file is one byte long.
    ASSERT_TRUE(f.open("BIN.CFG", BinaryFile::Mode::Create));
    ASSERT_TRUE(f.write("z", 1));
    f.close();
    EXPECT_EQ(readBytes(p), "z");
}

}  // namespace
