/*
 * Checks how TextReader splits bytes into lines and how it reports bytes those lines cannot hold.
 * A reader is filled either from memory with openBytes or from a file named in DOS style with
 * open, then read with readPhysicalLine until eof. The file tests check a file reader against a
 * memory reader fed the same bytes, step by step, so reading a file in pieces must give the same
 * lines, eof states and hasHiddenBytes as reading it from memory.
 */
#include <gtest/gtest.h>

#include "dos_files_fixture.h"
#include "test_case.h"

using namespace platform;

namespace {

TEST(TextReader, PhysicalLinesComeWholeWithTheSameEndRule) {
    using Lines = std::vector<std::string>;
    const std::string longLine(100000, 'q');
    // Only CRLF or LF ends a line, and a lone CR stays in the text: "A\rB\r\n" gives "A\rB" and
    // then "". A trailing line end yields a final empty line. The first Ctrl-Z ends the text, so
    // "A\r\nB\x1AC" never yields "C". Empty input still yields one empty line.
    const TestCase<std::string, Lines> cases[] = {
        {"A\r\nB\r\n", {"A", "B", ""}},
        {"A\r\nB", {"A", "B"}},
        {"A\nB\n", {"A", "B", ""}},
        {"A\rB\r\n", {"A\rB", ""}},
        {"A\r\r\n", {"A\r", ""}},
        {"A\r\nB\x1A"
         "C",
         {"A", "B"}},
        {"\x1A\r\nA", {""}},
        {"", {""}},
        {"\r\n", {"", ""}},
        {"A\r", {"A\r"}},
        {longLine + "\r\nz", {longLine, "z"}},
    };
    for (const auto& c : cases) {
        TextReader r;
        r.openBytes(c.in);
        Lines got;
        // The cap of 100 stops a reader that never reaches eof from looping for ever. Each turn
        // appends one entry, and a failed read appends an empty one.
        while (!r.eof() && got.size() < 100) {
            std::string_view line;
            if (!r.readPhysicalLine(line)) line = {};
            got.emplace_back(line);
        }
        EXPECT_EQ(got, c.out) << testing::PrintToString(c.in.substr(0, 20));
    }
}

TEST_F(DosFilesTest, TextFilesReadWithCrLf) {
    fs::current_path(root);
    writeBytes(root / "out.txt", "one\r\ntwo\r\n");

    TextReader r;
    // The file was written as out.txt, so this open succeeds only if names match whatever their
    // case.
    ASSERT_TRUE(r.open("OUT.TXT"));
    std::string_view line;
    ASSERT_TRUE(r.readPhysicalLine(line));
    EXPECT_EQ(line, "one");
    ASSERT_TRUE(r.readPhysicalLine(line));
    EXPECT_EQ(line, "two");
    // After "two" the final CRLF leaves an empty last line: eof is not yet set, and reading that
    // line returns false and sets it.
    EXPECT_FALSE(r.eof());
    EXPECT_FALSE(r.readPhysicalLine(line));
    EXPECT_TRUE(r.eof());
    EXPECT_FALSE(r.open("MISSING.TXT"));
    EXPECT_FALSE(r.open("."));  // a directory is no text file
}

// A file is read in pieces: lines that cross a piece's end, one longer than a piece,
// and a Ctrl-Z as the last byte of a piece come out as from memory.
TEST_F(DosFilesTest, LargeFilesReadAsFromMemory) {
    fs::current_path(root);
    constexpr size_t kPiece = 64 * 1024;
    std::string many;
    // Numbered lines of varying length, filling at least three 64 KiB pieces, so that line ends
    // fall at many offsets from the piece boundaries.
    for (int n = 0; many.size() < 3 * kPiece; ++n) many += "line " + std::to_string(n) + "\r\n";
    // kPiece - 1 bytes and then the Ctrl-Z put the Ctrl-Z on the last byte of the first piece.
    const std::string endsAtPiece = std::string(kPiece - 1, 'a') + "\x1A";
    // The bool is the expected hasHiddenBytes. The 200000-byte line is longer than three pieces.
    const TestCase<std::string, bool> cases[] = {
        {many + std::string(200000, 'L') + "\r\nend", false},
        {endsAtPiece, false},
        {endsAtPiece + "after", true},
        {endsAtPiece + "\x1A", true},
        {many + std::string("\0", 1), true},
    };
    for (const auto& c : cases) {
        writeBytes(root / "big.txt", c.in);
        TextReader fromFile, fromMemory;
        ASSERT_TRUE(fromFile.open("BIG.TXT"));
        fromMemory.openBytes(c.in);
        size_t lines = 0;
        while (!fromMemory.eof()) {
            std::string_view expected, got;
            const bool more = fromMemory.readPhysicalLine(expected);
            // The memory reader sets the pace: the file reader must match its return value, its
            // text and its eof at every step.
            ASSERT_EQ(fromFile.readPhysicalLine(got), more) << "line " << lines;
            ASSERT_EQ(got, expected) << "line " << lines;
            ASSERT_EQ(fromFile.eof(), fromMemory.eof()) << "line " << lines;
            ++lines;
        }
        EXPECT_EQ(fromFile.hasHiddenBytes(), c.out) << lines << " lines";
        EXPECT_EQ(fromMemory.hasHiddenBytes(), c.out);
    }
}

// Bytes that the lines cannot carry back to the file: a NUL, or anything after a
// Ctrl-Z that is not the last byte.
TEST(TextReader, TellsOfBytesTheLinesCannotHold) {
    // A Ctrl-Z as the very last byte hides nothing. Any byte after it, even CRLF or a second
    // Ctrl-Z, is hidden, and so is a NUL anywhere.
    const TestCase<std::string, bool> cases[] = {
        {"A\r\nB", false},
        {"A\r\nB\x1A", false},
        {"\x1A", false},
        {"A\x1A\r\n", true},
        {"A\x1A\x1A", true},
        {std::string("A\0B", 3), true},
        {std::string("A\x1A\0", 3), true},
    };
    for (const auto& c : cases) {
        TextReader r;
        r.openBytes(c.in);
        EXPECT_EQ(r.hasHiddenBytes(), c.out) << testing::PrintToString(c.in);
    }
}

}  // namespace
