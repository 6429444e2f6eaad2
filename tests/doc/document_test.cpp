// A document's recovery without a screen: a journal of an earlier run whose first
// change does not fit the file as loaded leaves the lines as loaded, is set aside,
// and leaves nothing else behind; one that fits in part gives the changes that fit
// and goes on after them.
#include "doc/document.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "doc/journal_format.h"
#include "file_bytes.h"
#include "platform/dos_drives.h"
#include "platform/journal_file.h"
#include "scoped_env.h"
#include "scratch_directory.h"

namespace doc {

namespace fs = std::filesystem;

namespace {

using Lines = std::vector<std::string>;

Lines linesOf(const Document& document) {
    const auto all = document.lines().all();
    return Lines(all.begin(), all.end());
}

class DocumentTest : public ::testing::Test {
  protected:
    DocumentTest() : dir(scratch.path()) {
        fs::current_path(dir);
        platform::setDriveMap({{'C', "/"}});
    }
    ~DocumentTest() override { platform::resetDriveMap(); }

    // A journal for NAME as it is on disk now, with the records of changes given.
    static void writeJournal(const char* name, const std::vector<LineChange>& changes) {
        Document read;
        std::snprintf(read.fileName, sizeof read.fileName, "%s", name);
        ASSERT_TRUE(read.load());
        const JournalHeader header{platform::hostPath(name), read.readStamp, 1797211760};
        std::string bytes = journalHeaderText(header, read.lines().all());
        for (const LineChange& change : changes) appendJournalRecord(bytes, change);
        const std::string path = platform::journalPathFor(platform::hostPath(name));
        fs::create_directories(fs::path(path).parent_path());
        writeBytes(path, bytes);
        read.release();
        ASSERT_EQ(readBytes(path), bytes) << "the release leaves another run's journal alone";
    }

    ScratchDirectory scratch{"morvante-document"};
    fs::path dir;
    ScratchDirectory stateHome{"morvante-document-state"};
    ScopedEnv stateVariable{"XDG_STATE_HOME", stateHome.path().string()};
};

TEST_F(DocumentTest, AJournalThatDoesNotFitIsSetAsideAndLeavesTheLinesAsLoaded) {
    writeBytes(dir / "TNC.CTL", "Port 1\r\nSpeed 2400\r\nFifo 14");
    // The first record names a line the file never had.
    writeJournal("TNC.CTL", {erasure(40, 1), replacement(0, ";Port 1")});
    const std::string journal = platform::journalPathFor(platform::hostPath("TNC.CTL"));

    Document document;
    std::snprintf(document.fileName, sizeof document.fileName, "%s", "TNC.CTL");
    ASSERT_TRUE(document.load());
    const JournalFound found = document.lookForJournal();
    ASSERT_TRUE(found.offered);
    std::vector<FileNote> notes;
    EXPECT_EQ(document.restoreOffered(notes), -1);
    ASSERT_EQ(notes.size(), 1U);
    EXPECT_EQ(notes[0].after, " does not fit the file: it is set aside (.bad) ");
    EXPECT_EQ(linesOf(document), (Lines{"Port 1", "Speed 2400", "Fifo 14"}));
    EXPECT_EQ(document.modified, 0);
    EXPECT_FALSE(document.history().canUndo());
    EXPECT_TRUE(fs::exists(journal + ".bad"));
    EXPECT_FALSE(fs::exists(journal)) << "nothing replayed is journalled";
    EXPECT_FALSE(fs::exists(dir / "TNC.CTL.recovered"));
    EXPECT_TRUE(document.commandDone().empty());
}

TEST_F(DocumentTest, TheChangesOfAJournalThatFitAreKeptAndTheJournalGoesOnAfterThem) {
    writeBytes(dir / "TNC.CTL", "Port 1\r\nSpeed 2400\r\nFifo 14");
    // The first record fits; the second names a line the file never had.
    writeJournal("TNC.CTL", {replacement(0, ";Port 1"), erasure(40, 1)});
    const std::string journal = platform::journalPathFor(platform::hostPath("TNC.CTL"));

    Document document;
    std::snprintf(document.fileName, sizeof document.fileName, "%s", "TNC.CTL");
    ASSERT_TRUE(document.load());
    ASSERT_TRUE(document.lookForJournal().offered);
    LineStore wouldGive;
    EXPECT_FALSE(document.restoredLines(wouldGive)) << "the whole journal does not fit";
    std::vector<FileNote> notes;
    EXPECT_EQ(document.restoreOffered(notes), 0);
    ASSERT_EQ(notes.size(), 1U);
    EXPECT_EQ(notes[0].before, " Only the first 1 changes of ");
    EXPECT_EQ(notes[0].after, " fit the file: the rest are dropped ");
    EXPECT_EQ(linesOf(document), (Lines{";Port 1", "Speed 2400", "Fifo 14"}));
    EXPECT_EQ(document.modified, 1);

    // The journal goes on after the change kept: a change now and a replay of the
    // journal on disk give the lines held.
    ASSERT_TRUE(document.replace(2, "Fifo 16"));
    EXPECT_TRUE(document.commandDone().empty());
    document.syncJournal();
    // The parsed journal's texts are views into the bytes.
    const std::string bytes = readBytes(journal);
    const ParsedJournal parsed = parseJournal(bytes);
    ASSERT_EQ(parsed.records.size(), 2U);
    LineStore replayed;
    ASSERT_TRUE(replayed.insert(0, parsed.text));
    for (const JournalRecord& record : parsed.records)
        ASSERT_TRUE(replayJournalRecord(replayed, record));
    const auto all = replayed.all();
    EXPECT_EQ(Lines(all.begin(), all.end()), linesOf(document));
    document.release();
}

}  // namespace

}  // namespace doc
