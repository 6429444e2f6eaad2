// The journal of a file as loadLines finds it at the next start: whatever stands at
// its name that is no journal is set aside with a box that says what it was, a
// damaged record costs only the changes after it, and a journal another run took over
// first is said.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

#include "doc_test_support.h"
#include "platform/dos_drives.h"
#include "platform/journal_file.h"

namespace doc {

namespace {

using Lines = std::vector<std::string>;

// Every row of the screen, one after the other.
std::string screenText() {
    std::string text;
    for (int r = 0; r < screen::screenRows; ++r) {
        for (int c = 0; c < screen::screenColumns; ++c)
            text += static_cast<char>(screen::videoBuffer[(r * screen::screenColumns + c) * 2]);
        text += '\n';
    }
    return text;
}

}  // namespace

class JournalAtStartTest : public DocTest {
  protected:
    static std::string journalOf(const std::string& dosName) {
        return platform::journalPathFor(platform::hostPath(dosName));
    }

    // Loads name with a key for each box or question, the screen kept before each.
    std::unique_ptr<EditFile> load(const std::string& name, const std::string& answers) {
        auto file = entryFor(name);
        for (char answer : answers) {
            m().step([this] { screens.push_back(screenText()); });
            m().text(std::string(1, answer));
        }
        EXPECT_EQ(file->loadLines(), 1);
        EXPECT_TRUE(m().scriptEmpty()) << "a box or question that was awaited did not come";
        return file;
    }

    // TNC.CTL with three lines, its first n lines changed to upper case one by one and
    // journalled; the run then ends without a word, its journal left behind.
    void changeAndLeave(int n) {
        auto file = loaded("TNC.CTL", "a\r\nb\r\nc");
        for (int i = 0; i < n; ++i) {
            replaceLine(*file, i, std::string(1, static_cast<char>('A' + i)));
            file->commandDone();
        }
        file->syncJournal();
    }

    bool shown(const std::string& text) const {
        for (const std::string& s : screens)
            if (s.find(text) != std::string::npos) return true;
        return false;
    }

    std::vector<std::string> screens;
};

TEST_F(JournalAtStartTest, WhatIsNoJournalAtItsNameIsSetAsideWithABoxThatSaysWhatItWas) {
    struct Case {
        const char* said;
        std::function<void(const std::string&)> plant;
        bool folder;
    };
    const Case cases[] = {
        {"was a folder", [](const std::string& at) { fs::create_directory(at); }, true},
        {"was a FIFO", [](const std::string& at) { ASSERT_EQ(mkfifo(at.c_str(), 0600), 0); },
         false},
        {"was a symbolic link",
         [this](const std::string& at) { fs::create_symlink(dir / "TNC.CTL", at); }, false},
        // Sparse: no disk is taken, but reading it would take 200 GB of memory.
        {"is 200 GB, too large",
         [](const std::string& at) {
             writeBytes(at, "");
             fs::resize_file(at, uintmax_t{200} << 30);
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.said);
        screens.clear();
        writeBytes(dir / "TNC.CTL", "a\r\nb");
        const std::string journal = journalOf("TNC.CTL");
        fs::remove_all(journal);
        fs::remove_all(journal + ".bad");
        c.plant(journal);

        auto file = load("TNC.CTL", "\r");
        EXPECT_TRUE(shown("The journal of TNC.CTL " + std::string(c.said) + ": set aside (.bad)"))
            << (screens.empty() ? "" : screens.back());
        std::error_code error;
        EXPECT_FALSE(fs::exists(fs::symlink_status(journal, error)))
            << "still at the journal's name";
        EXPECT_EQ(fs::is_directory(fs::symlink_status(journal + ".bad")), c.folder);

        // The next change has a journal of its own there.
        replaceLine(*file, 0, "x");
        file->commandDone();
        file->syncJournal();
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(journal)));
        file.reset();
        fs::remove_all(journal + ".bad");
    }
}

TEST_F(JournalAtStartTest, ADamagedRecordCostsOnlyTheChangesAfterIt) {
    changeAndLeave(3);
    const std::string journal = journalOf("TNC.CTL");
    // The second record's new text, "B", made "X": its hash no longer fits.
    std::string bytes = readBytes(journal);
    const size_t second = bytes.find("r 1 1 1 1\n1 B\n");
    ASSERT_NE(second, std::string::npos);
    bytes[second + 12] = 'X';
    writeBytes(journal, bytes);

    // The box that says so, then the question, answered Yes.
    auto file = load("TNC.CTL", "\ry");
    EXPECT_TRUE(shown("Damaged journal of TNC.CTL: only its first 1 changes are offered"));
    EXPECT_TRUE(shown("Restore them? (Y or N)"));
    EXPECT_EQ(linesOf(*file), (Lines{"A", "b", "c"}));
    EXPECT_EQ(file->modified, 1);

    // The journal goes on from the change restored.
    replaceLine(*file, 2, "Z");
    file->commandDone();
    file->syncJournal();
    file.reset();
    auto again = load("TNC.CTL", "y");
    EXPECT_EQ(linesOf(*again), (Lines{"A", "b", "Z"}));
}

TEST_F(JournalAtStartTest, AJournalAnotherRunTookOverFirstIsSaid) {
    changeAndLeave(1);
    const std::string journal = journalOf("TNC.CTL");
    int other = -1;
    auto file = entryFor("TNC.CTL");
    // A second MORVANTE answers Yes to the same question a moment before this one.
    m().step([&] {
        other = ::open(journal.c_str(), O_WRONLY | O_CLOEXEC);
        ASSERT_EQ(::flock(other, LOCK_EX | LOCK_NB), 0);
    });
    m().text("y");
    m().step([this] { screens.push_back(screenText()); });
    m().text("\r");
    EXPECT_EQ(file->loadLines(), 1);
    EXPECT_TRUE(m().scriptEmpty()) << "no box said that this run keeps no journal";
    EXPECT_TRUE(shown("TNC.CTL is open in another MORVANTE: no journal of changes here"));
    EXPECT_EQ(linesOf(*file), (Lines{"A", "b", "c"}));
    ::close(other);
}

}  // namespace doc
