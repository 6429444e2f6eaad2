// Configuration files written by other people, read in place and saved from a
// scratch copy: what comes back is what the text-mode rules predict.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "doc/backup_name.h"
#include "doc_test_support.h"
#include "platform/ascii_case.h"

namespace doc {

namespace {

const fs::path kFixtures = MORVANTE_FIXTURES_DIR;

// The rules, written out independently of the loader: the text ends at Ctrl-Z; a
// line ends at LF, with a CR just before the LF belonging to the line end; a NUL
// ends a line's text; a tab is 8 spaces; lines are joined with CR LF and nothing
// follows the last.
std::vector<std::string> predictedLines(std::string bytes) {
    if (const size_t z = bytes.find('\x1A'); z != std::string::npos) bytes.resize(z);
    std::vector<std::string> lines;
    size_t start = 0;
    for (;;) {
        const size_t lf = bytes.find('\n', start);
        std::string line =
            bytes.substr(start, lf == std::string::npos ? std::string::npos : lf - start);
        if (lf != std::string::npos && !line.empty() && line.back() == '\r') line.pop_back();
        if (const size_t nul = line.find('\0'); nul != std::string::npos) line.resize(nul);
        std::string expanded;
        for (char c : line) expanded += c == '\t' ? std::string(8, ' ') : std::string(1, c);
        lines.push_back(expanded);
        if (lf == std::string::npos) break;
        start = lf + 1;
    }
    return lines;
}

std::string predictedBytes(const std::vector<std::string>& lines) {
    std::string out;
    for (size_t i = 0; i < lines.size(); ++i) out += (i ? "\r\n" : "") + lines[i];
    return out;
}

class RealFilesTest : public DocTest {};

TEST_F(RealFilesTest, EveryFileLoadsAndSavesAsTheRulesPredict) {
    // A clone on its own has no fixtures beside it; only files that are there count.
    if (!fs::is_directory(kFixtures)) GTEST_SKIP() << "no real files at " << kFixtures;
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(kFixtures))
        if (entry.is_regular_file() && entry.path().filename() != "SOURCES.md")
            files.push_back(entry.path());
    ASSERT_GE(files.size(), 20u) << "the fixtures are missing";

    int number = 0;
    for (const fs::path& original : files) {
        SCOPED_TRACE(original.string());
        const std::string bytes = readBytes(original);
        const std::vector<std::string> lines = predictedLines(bytes);

        // A writable copy of its own: the fixtures may be read-only, and loading
        // takes only files it could save. The program holds names in upper case.
        const fs::path folder = dir / ("F" + std::to_string(++number));
        fs::create_directory(folder);
        writeBytes(folder / original.filename(), bytes);
        std::string base = original.filename().string();
        for (char& c : base) c = platform::asciiUpper(c);
        auto file = entryFor(folder.filename().string() + "\\" + base);
        ASSERT_EQ(file->loadLines(), 1);
        EXPECT_EQ(linesOf(*file), lines);

        // The comment switch twice on a middle line: modified, but the same text.
        const int32_t middle = file->count() / 2;
        ASSERT_TRUE(file->replace(middle, ";" + std::string(file->lines()[middle])));
        ASSERT_TRUE(file->replace(middle, file->lines()[middle] + 1));
        ASSERT_EQ(file->modified, 1);

        m().text("y");
        ASSERT_EQ(file->saveAndRelease(), 1);
        EXPECT_EQ(readBytes(folder / original.filename()), predictedBytes(lines));
        EXPECT_EQ(readBytes(folder / backupName(base)), bytes)
            << "the backup holds the file as it was";
    }
}

}  // namespace

}  // namespace doc
