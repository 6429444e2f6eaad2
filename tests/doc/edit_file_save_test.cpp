#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <functional>
#include <string>
#include <vector>

#include "doc_test_support.h"
#include "platform/safe_save.h"
#include "screen/colour_scheme.h"
#include "test_case.h"
#include "widgets/help_context.h"

namespace doc {

using widgets::helpContext;

using screen::colourScheme;
using screen::halfColumns;
using screen::kSlotEditSaveWindow;
using screen::kSlotEditSelectedComment;
using screen::kSlotToolsBorder;
using screen::kSlotToolsText;

using namespace std::chrono_literals;

namespace {

class SaveTest : public DocTest {
  protected:
    // TNC.CTL loaded, its first line changed from "A" to "Z".
    std::unique_ptr<EditFile> changedFile(const std::string& name = "TNC.CTL") {
        auto file = loaded(name, "A\r\nB");
        replaceLine(*file, 0, "Z");
        return file;
    }
    static bool released(const EditFile& file) {
        return file.lines().capacity() == 0 && file.count() == 0 && file.notLoaded == 1;
    }
};

// Answers as one number: a character, or the scan code of an extended key.
const TestCase<uint16_t, bool> kAnswers[] = {
    {0x1559, true},   // Y
    {0x1579, true},   // y
    {0x158D, true},   // code page 866 capital en, on the Y key
    {0x15AD, true},   // small en
    {0x8D00, true},   // Ctrl-Up, scan code 141
    {0x314E, false},  // N
    {0x316E, false},  // n
    {0x3192, false},  // capital te, on the N key
    {0x31E2, false},  // small te
    {0x9200, false},  // Ctrl-Ins, scan code 146
};

TEST_F(SaveTest, QuestionTakesOnlyItsEightCodes) {
    for (const auto& c : kAnswers) {
        SCOPED_TRACE(::testing::PrintToString(c.in));
        anyFileSaved = 0;
        auto file = changedFile();
        const auto before = fs::last_write_time(dir / "TNC.CTL");
        fillPattern();
        const std::string screen = snapshot();
        const std::string question = " Save file TNC.CTL ? (Y or N) ";
        const int left = halfColumns - static_cast<int>(question.size()) / 2 - 1;
        m().step([&] {
            EXPECT_EQ(row(10, left, static_cast<int>(question.size())), question);
            EXPECT_EQ(attrAt(left, 10), colourScheme[kSlotEditSaveWindow]);
            EXPECT_EQ(charAt(left - 1, 9), 0xC9);
            EXPECT_EQ(helpContext, widgets::kHelpFileQuestion);
        });
        // Esc, Enter, another letter and Up answer nothing.
        m().keys({0x011B, 0x1C0D, 0x2D78, 0x4800});
        m().key(c.in);
        EXPECT_EQ(file->saveAndRelease(), 1);
        EXPECT_TRUE(m().scriptEmpty());
        EXPECT_EQ(snapshot(), screen) << "the question's window is closed";
        EXPECT_TRUE(released(*file));
        if (c.out) {
            EXPECT_EQ(readBytes(dir / "TNC.CTL"), "Z\r\nB");
            EXPECT_EQ(anyFileSaved, 1);
            EXPECT_EQ(file->modified, 0);
        } else {
            EXPECT_EQ(readBytes(dir / "TNC.CTL"), "A\r\nB");
            EXPECT_EQ(fs::last_write_time(dir / "TNC.CTL"), before);
            EXPECT_EQ(anyFileSaved, 0);
        }
        fs::remove(dir / "TNC.~TL");
    }
}

TEST_F(SaveTest, NoWritesNothingAndMakesNoBackup) {
    auto file = changedFile();
    m().text("n");
    EXPECT_EQ(file->saveAndRelease(), 1);
    EXPECT_EQ(readBytes(dir / "TNC.CTL"), "A\r\nB");
    EXPECT_FALSE(fs::exists(dir / "TNC.~TL"));
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
}

TEST_F(SaveTest, UnchangedFileIsReleasedWithoutQuestionOrWrite) {
    auto file = loaded("TNC.CTL", "A\r\nB\r\n");
    const auto before = fs::last_write_time(dir / "TNC.CTL");
    // An empty script: a question would fail the test at once.
    EXPECT_EQ(file->saveAndRelease(), 1);
    EXPECT_TRUE(released(*file));
    EXPECT_EQ(m().waits, 0);
    EXPECT_EQ(readBytes(dir / "TNC.CTL"), "A\r\nB\r\n");
    EXPECT_EQ(fs::last_write_time(dir / "TNC.CTL"), before);
    EXPECT_FALSE(fs::exists(dir / "TNC.~TL"));
    EXPECT_EQ(anyFileSaved, 0);
}

// Where the old text goes when a file is saved.
struct BackupCase {
    const char* name;
    bool noBackups;
    const char* olderBackup;  // the backup name's bytes before the save; null for none
    const char* backupName;
    const char* backupAfter;  // null: no backup
};
const BackupCase kBackups[] = {
    {"TNC.CTL", false, "older", "TNC.~TL", "A\r\nB"},  // replaces an older one
    {"TNC.CTL", true, nullptr, "TNC.~TL", nullptr},    // noBackups makes none
    {"README", false, nullptr, "README~", "A\r\nB"},   // a name without a dot
};

TEST_F(SaveTest, BackupTakesTheOldText) {
    for (const BackupCase& c : kBackups) {
        SCOPED_TRACE(std::string(c.name) + (c.noBackups ? " without backups" : ""));
        noBackups = c.noBackups ? 1 : 0;
        if (c.olderBackup) writeBytes(dir / c.backupName, c.olderBackup);
        auto file = changedFile(c.name);
        m().text("y");
        EXPECT_EQ(file->saveAndRelease(), 1);
        EXPECT_EQ(readBytes(dir / c.name), "Z\r\nB");
        if (c.backupAfter)
            EXPECT_EQ(readBytes(dir / c.backupName), c.backupAfter);
        else
            EXPECT_FALSE(fs::exists(dir / c.backupName));
        fs::remove(dir / c.backupName);
    }
}

TEST_F(SaveTest, PermissionBitsAndSymbolicLinkSurvive) {
    fs::create_directory(dir / "REAL");
    writeBytes(dir / "REAL" / "TNC.CTL", "A\r\nB");
    const auto bits = fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                      fs::perms::others_read | fs::perms::owner_exec;
    fs::permissions(dir / "REAL" / "TNC.CTL", bits);
    fs::create_symlink("REAL/TNC.CTL", dir / "LINK.CTL");

    auto file = entryFor("LINK.CTL");
    ASSERT_EQ(file->loadLines(), 1);
    replaceLine(*file, 0, "Z");
    m().text("y");
    EXPECT_EQ(file->saveAndRelease(), 1);

    EXPECT_TRUE(fs::is_symlink(dir / "LINK.CTL"));
    EXPECT_EQ(fs::read_symlink(dir / "LINK.CTL"), "REAL/TNC.CTL");
    EXPECT_EQ(readBytes(dir / "REAL" / "TNC.CTL"), "Z\r\nB");
    EXPECT_EQ(fs::status(dir / "REAL" / "TNC.CTL").permissions(), bits);
    EXPECT_EQ(readBytes(dir / "LINK.~TL"), "A\r\nB");
}

// Root may write anywhere, so the folder is taken away instead: between loading
// and saving, the file's folder is moved aside and a plain file takes its name.
TEST_F(SaveTest, FileThatCannotBeWrittenKeepsDiskAndEdits) {
    fs::create_directory(dir / "CFG");
    writeBytes(dir / "CFG" / "TNC.CTL", "A\r\nB");
    writeBytes(dir / "CFG" / "TNC.~TL", "older");
    auto file = entryFor("CFG\\TNC.CTL");
    ASSERT_EQ(file->loadLines(), 1);
    replaceLine(*file, 0, "Z");

    fs::rename(dir / "CFG", dir / "KEPT");
    writeBytes(dir / "CFG", "in the way");

    const std::string message = " Error Write File CFG\\TNC.CTL: Not a directory ";
    const int left = halfColumns - static_cast<int>(message.size()) / 2 - 1;
    fillPattern();
    const std::string screen = snapshot();
    m().text("y");
    // The file read is gone from its name: writing it is asked first.
    m().step([] {
        EXPECT_NE(row(10).find(" CFG\\TNC.CTL is gone from disk since it was read. Write it? "),
                  std::string::npos);
    });
    m().text("y");
    m().step([&] {
        EXPECT_EQ(row(10, left, static_cast<int>(message.size())), message);
        EXPECT_EQ(attrAt(left, 10), colourScheme[kSlotToolsText]);
        EXPECT_EQ(attrAt(left - 1, 10), colourScheme[kSlotToolsBorder]);
        EXPECT_EQ(charAt(left - 1, 10), 0xBA);
    });
    m().key(0x1C0D);
    EXPECT_EQ(file->saveAndRelease(), 0);
    EXPECT_TRUE(m().scriptEmpty()) << "the error box waits for one key";
    EXPECT_EQ(snapshot(), screen);

    // Nothing on disk changed, nothing was left behind.
    EXPECT_EQ(readBytes(dir / "KEPT" / "TNC.CTL"), "A\r\nB");
    EXPECT_EQ(readBytes(dir / "KEPT" / "TNC.~TL"), "older");
    EXPECT_EQ(readBytes(dir / "CFG"), "in the way");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir / "KEPT"), fs::directory_iterator()), 2);
    EXPECT_EQ(anyFileSaved, 0);
    // The edits are still there, still marked.
    EXPECT_EQ(file->notLoaded, 0);
    EXPECT_EQ(file->modified, 1);
    EXPECT_EQ(linesOf(*file), (std::vector<std::string>{"Z", "B"}));

    // With the folder back, the same entry saves, and the file is the one read.
    fs::remove(dir / "CFG");
    fs::rename(dir / "KEPT", dir / "CFG");
    m().text("y");
    EXPECT_EQ(file->saveAndRelease(), 1);
    EXPECT_EQ(readBytes(dir / "CFG" / "TNC.CTL"), "Z\r\nB");
    EXPECT_EQ(readBytes(dir / "CFG" / "TNC.~TL"), "A\r\nB");
    EXPECT_EQ(anyFileSaved, 1);
}

// The error box shown when saving fails, for the check after the step.
struct BoxCheck {
    std::string text;
    int left;
};
BoxCheck boxFor(const std::string& text) {
    return {text, halfColumns - static_cast<int>(text.size()) / 2 - 1};
}

// Bytes the lines cannot hold are never dropped unseen: the save is refused.
TEST_F(SaveTest, FileWithBytesTheLinesCannotHoldIsNotSaved) {
    const TestCase<std::string, std::vector<std::string>> cases[] = {
        {std::string("A\0B\r\nC", 6), {"A", "C"}},  // a NUL ends a line's text
        {"A\r\nB\x1A"
         "C\r\nD",
         {"A", "B"}},  // Ctrl-Z ends the text, but more bytes follow it
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.in));
        m().key(0x1C0D);  // the box that says so at the load
        auto file = loaded("TNC.CTL", c.in);
        EXPECT_EQ(linesOf(*file), c.out);
        replaceLine(*file, 0, "Z");
        const BoxCheck box = boxFor(" Not saved: TNC.CTL holds NUL bytes or text after Ctrl-Z ");
        m().text("y");
        m().step(
            [&] { EXPECT_EQ(row(10, box.left, static_cast<int>(box.text.size())), box.text); });
        m().key(0x1C0D);
        EXPECT_EQ(file->saveAndRelease(), 0);
        EXPECT_TRUE(m().scriptEmpty());
        EXPECT_EQ(readBytes(dir / "TNC.CTL"), c.in);
        EXPECT_FALSE(fs::exists(dir / "TNC.~TL"));
        EXPECT_EQ(file->modified, 1);
        EXPECT_EQ(anyFileSaved, 0);
        // The edits can still be rescued.
        std::string copy;
        EXPECT_EQ(file->writeEmergencyCopy(&copy), 1);
        EXPECT_EQ(copy, "TNC.CTL.save");
        fs::remove(dir / "TNC.CTL.save");
        // The journal stays beside the copy; the next case starts afresh.
        file.reset();
        fs::remove_all(stateHome.path() / "morvante");
    }
}

// An immutable folder takes no new name even from root, as a folder of someone
// else's does for a user: the file itself is written in place, without a backup,
// and the user is told.
TEST_F(SaveTest, FileInAFolderThatTakesNoNewFileIsWrittenInPlace) {
    fs::create_directory(dir / "CFG");
    writeBytes(dir / "CFG" / "TNC.CTL", "A\r\nB");
    auto file = entryFor("CFG\\TNC.CTL");
    ASSERT_EQ(file->loadLines(), 1);
    replaceLine(*file, 0, "Z");
    const int fd = open((dir / "CFG").c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(fd, 0);
    int flags = 0;
    const int locked = flags | FS_IMMUTABLE_FL;
    if (ioctl(fd, FS_IOC_GETFLAGS, &flags) != 0 || ioctl(fd, FS_IOC_SETFLAGS, &locked) != 0) {
        close(fd);
        GTEST_SKIP() << "cannot make a directory immutable here";
    }
    const BoxCheck box = boxFor(" CFG\\TNC.CTL written in place: no backup made ");
    m().text("y");
    m().step([&] { EXPECT_EQ(row(10, box.left, static_cast<int>(box.text.size())), box.text); });
    m().key(0x1C0D);
    const int saved = file->saveAndRelease();
    ioctl(fd, FS_IOC_SETFLAGS, &flags);
    close(fd);
    EXPECT_EQ(saved, 1);
    EXPECT_TRUE(m().scriptEmpty()) << "the message waits for one key";
    EXPECT_EQ(readBytes(dir / "CFG" / "TNC.CTL"), "Z\r\nB");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir / "CFG"), fs::directory_iterator()), 1);
    EXPECT_EQ(anyFileSaved, 1);
}

TEST_F(SaveTest, EmergencyCopyLeavesTheFileAlone) {
    auto file = changedFile();
    std::string copy = "stale";
    EXPECT_EQ(file->writeEmergencyCopy(&copy), 1);
    EXPECT_EQ(copy, "TNC.CTL.save");
    EXPECT_EQ(readBytes(dir / "TNC.CTL.save"), "Z\r\nB");
    EXPECT_EQ(readBytes(dir / "TNC.CTL"), "A\r\nB");
    EXPECT_FALSE(fs::exists(dir / "TNC.~TL"));
    EXPECT_EQ(file->modified, 1) << "the file itself still holds the old text";
    EXPECT_EQ(anyFileSaved, 0);

    // Nothing to rescue in an unchanged or unloaded file.
    auto unchanged = loaded("EVENTS.CTL", "E");
    auto unloaded = entryFor("ANALOG.CTL");
    EXPECT_EQ(unchanged->writeEmergencyCopy(&copy), 1);
    EXPECT_EQ(copy, "");
    EXPECT_EQ(unloaded->writeEmergencyCopy(), 1);
    EXPECT_FALSE(fs::exists(dir / "EVENTS.CTL.save"));
    EXPECT_FALSE(fs::exists(dir / "ANALOG.CTL.save"));
}

// The copy is a new file: a name already taken, in any letter case, by a file, a
// folder or a symbolic link (which must not lead the copy elsewhere) is left alone
// and the next number is used.
TEST_F(SaveTest, EmergencyCopyNeverReplacesAnything) {
    auto file = changedFile();
    writeBytes(dir / "tnc.ctl.SAVE", "someone's");
    fs::create_directory(dir / "TNC.CTL.save.1");
    writeBytes(dir / "ELSEWHERE", "kept");
    fs::create_symlink("ELSEWHERE", dir / "TNC.CTL.save.2");
    fs::create_symlink("NOWHERE", dir / "TNC.CTL.SAVE.3");  // dangling

    std::string copy;
    EXPECT_EQ(file->writeEmergencyCopy(&copy), 1);
    EXPECT_EQ(copy, "TNC.CTL.save.4");
    EXPECT_EQ(readBytes(dir / "TNC.CTL.save.4"), "Z\r\nB");
    EXPECT_EQ(readBytes(dir / "tnc.ctl.SAVE"), "someone's");
    EXPECT_EQ(readBytes(dir / "ELSEWHERE"), "kept");
    EXPECT_FALSE(fs::exists(dir / "NOWHERE"));

    // A second copy does not replace the first.
    replaceLine(*file, 0, "Y");
    EXPECT_EQ(file->writeEmergencyCopy(&copy), 1);
    EXPECT_EQ(copy, "TNC.CTL.save.5");
    EXPECT_EQ(readBytes(dir / "TNC.CTL.save.4"), "Z\r\nB");

    // A copy that cannot be written says so: its folder has gone.
    fs::create_directory(dir / "SUB");
    writeBytes(dir / "SUB" / "TNC.CTL", "A");
    auto lost = entryFor("SUB\\TNC.CTL");
    ASSERT_EQ(lost->loadLines(), 1);
    replaceLine(*lost, 0, "Z");
    fs::remove_all(dir / "SUB");
    EXPECT_EQ(lost->writeEmergencyCopy(&copy), 0);
    EXPECT_EQ(copy, "");
}

}  // namespace

namespace {

// ---- a file changed on disk since it was read ------------------------------------------

// What happens to TNC.CTL ("A", "B" when read) while its edits wait, and the question
// the save asks before writing over it, which says what is there now.
struct DiskChange {
    const char* what;
    std::function<void(const fs::path& dir)> change;
    const char* question;   // null: none is asked
    const char* writtenTo;  // where a Yes puts the lines, from dir
};

const char* const kChangedQuestion =
    " TNC.CTL changed on disk since it was read. Overwrite? (Y or N) ";

const DiskChange kDiskChanges[] = {
    {"changed, longer", [](const fs::path& d) { writeBytes(d / "TNC.CTL", "A\r\nB\r\nC"); },
     kChangedQuestion, "TNC.CTL"},
    {"changed, the same size, a later time",
     [](const fs::path& d) {
         writeBytes(d / "TNC.CTL", "A\r\nX");
         fs::last_write_time(d / "TNC.CTL", fs::last_write_time(d / "TNC.CTL") + 5s);
     },
     kChangedQuestion, "TNC.CTL"},
    {"replaced by another file",
     [](const fs::path& d) {
         writeBytes(d / "NEW", "A\r\nB");
         fs::rename(d / "NEW", d / "TNC.CTL");
     },
     " TNC.CTL is another file now, not the one read. Overwrite? (Y or N) ", "TNC.CTL"},
    {"deleted", [](const fs::path& d) { fs::remove(d / "TNC.CTL"); },
     " TNC.CTL is gone from disk since it was read. Write it? (Y or N) ", "TNC.CTL"},
    {"the name made a link to elsewhere",
     [](const fs::path& d) {
         fs::create_directory(d / "ELSEWHERE");
         writeBytes(d / "ELSEWHERE" / "FILE", "A\r\nB");
         fs::remove(d / "TNC.CTL");
         fs::create_symlink("ELSEWHERE/FILE", d / "TNC.CTL");
     },
     " TNC.CTL is now a link to ELSEWHERE/FILE. Write there? (Y or N) ", "ELSEWHERE/FILE"},
    {"the name made a link to the file read, moved",
     [](const fs::path& d) {
         fs::create_directory(d / "ELSEWHERE");
         fs::rename(d / "TNC.CTL", d / "ELSEWHERE" / "FILE");
         fs::create_symlink("ELSEWHERE/FILE", d / "TNC.CTL");
     },
     nullptr, "ELSEWHERE/FILE"},
    {"touched, the same bytes",
     [](const fs::path& d) {
         fs::last_write_time(d / "TNC.CTL", fs::last_write_time(d / "TNC.CTL") + 5s);
     },
     nullptr, "TNC.CTL"},
};

TEST_F(SaveTest, AFileChangedOnDiskIsOverwrittenOnlyAfterYes) {
    for (const DiskChange& c : kDiskChanges) {
        const std::string question = c.question ? c.question : "";
        const int left = halfColumns - static_cast<int>(question.size()) / 2 - 1;
        for (bool yes : {true, false}) {
            if (!c.question && !yes) continue;
            SCOPED_TRACE(std::string(c.what) + (yes ? ", Yes" : ", No"));
            anyFileSaved = 0;
            fs::remove_all(dir / "ELSEWHERE");
            fs::remove(dir / "TNC.CTL");
            fs::remove(dir / "TNC.~TL");
            // The journal a No left behind: this run starts from the file on disk.
            fs::remove_all(stateHome.path() / "morvante");
            auto file = changedFile();
            c.change(dir);
            const std::string onDisk = readBytes(dir / c.writtenTo);
            m().text("y");  // the save question
            if (c.question) {
                m().step([&] {
                    EXPECT_EQ(row(10, left, static_cast<int>(question.size())), question);
                    EXPECT_EQ(attrAt(left, 10), colourScheme[kSlotEditSaveWindow]);
                    EXPECT_EQ(charAt(left - 1, 9), 0xC9);
                });
                // Esc, Enter, Ctrl-Up (Yes to the save question by its scan code) answer nothing.
                m().keys({0x011B, 0x1C0D, 0x8D00});
                m().text(yes ? "Y" : "n");
            }
            fillPattern();
            const std::string screen = snapshot();
            const int saved = file->saveAndRelease();
            EXPECT_TRUE(m().scriptEmpty());
            EXPECT_EQ(snapshot(), screen) << "every window is closed";
            if (yes) {
                EXPECT_EQ(saved, 1);
                EXPECT_EQ(readBytes(dir / c.writtenTo), "Z\r\nB");
                EXPECT_EQ(anyFileSaved, 1);
                EXPECT_TRUE(released(*file));
            } else {
                EXPECT_EQ(saved, 0);
                EXPECT_EQ(file->overwriteDeclined, 1);
                EXPECT_EQ(readBytes(dir / c.writtenTo), onDisk);
                EXPECT_EQ(fs::exists(dir / "TNC.CTL"), std::string(c.what) != "deleted");
                EXPECT_FALSE(fs::exists(dir / "TNC.~TL"));
                EXPECT_EQ(anyFileSaved, 0);
                EXPECT_EQ(file->modified, 1);
                EXPECT_EQ(linesOf(*file), (std::vector<std::string>{"Z", "B"}));
            }
        }
    }
}

// ---- a link of another user's ---------------------------------------------------------

// TNC.CTL is a link, there when the file was read, to ELSEWHERE/FILE: written through
// only when the link and the file both are the user's own (the test runs as root).
TEST_F(SaveTest, ALinkIsWrittenThroughOnlyWhenItAndItsFileAreTheUsers) {
    struct Case {
        const char* what;
        uid_t linkOwner, fileOwner;
        const char* box;  // null: written through
    };
    const Case cases[] = {
        {"both the user's", 0, 0, nullptr},
        {"the link another user's", 65534, 0, " Not written: TNC.CTL is a link of another user's "},
        {"the file another user's", 0, 65534,
         " Not written: TNC.CTL links to another user's file "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(dir / "ELSEWHERE");
        fs::remove(dir / "TNC.CTL");
        fs::create_directory(dir / "ELSEWHERE");
        writeBytes(dir / "ELSEWHERE" / "FILE", "A\r\nB");
        fs::create_symlink("ELSEWHERE/FILE", dir / "TNC.CTL");
        if (lchown((dir / "TNC.CTL").c_str(), c.linkOwner, c.linkOwner) != 0 ||
            chown((dir / "ELSEWHERE" / "FILE").c_str(), c.fileOwner, c.fileOwner) != 0)
            GTEST_SKIP() << "needs root";
        auto file = entryFor("TNC.CTL");
        ASSERT_EQ(file->loadLines(), 1);
        replaceLine(*file, 0, "Z");
        m().text("y");
        const BoxCheck box = boxFor(c.box ? c.box : "");  // read when the box shows
        if (c.box) {
            m().step(
                [&] { EXPECT_EQ(row(10, box.left, static_cast<int>(box.text.size())), box.text); });
            m().key(0x1C0D);
        }
        EXPECT_EQ(file->saveAndRelease(), c.box ? 0 : 1);
        EXPECT_TRUE(m().scriptEmpty());
        EXPECT_EQ(readBytes(dir / "ELSEWHERE" / "FILE"), c.box ? "A\r\nB" : "Z\r\nB");
        EXPECT_TRUE(fs::is_symlink(dir / "TNC.CTL"));
        fs::remove_all(stateHome.path() / "morvante");
    }
}

// ---- a write in place with no copy of the old text anywhere ----------------------------

// TNC.CTL has a second name, so it is written in place; the state folder cannot be
// made and backups are off, so its old text could be kept nowhere during the write.
// A box says why, and the user chooses: N keeps the file, Y writes it all the same.
TEST_F(SaveTest, AWriteInPlaceWithNoCopyOfTheOldTextIsTheUsersChoice) {
    writeBytes(stateHome.path() / "morvante", "a file where the state folder belongs");
    noBackups = 1;
    const std::string box = " The state folder takes no file, and backups of TNC.CTL are off ";
    const std::string question = " Write TNC.CTL in place with no copy of its old text? (Y or N) ";
    for (const bool yes : {false, true}) {
        SCOPED_TRACE(yes ? "Yes" : "No");
        fs::remove(dir / "OTHER");
        auto file = changedFile();
        fs::create_hard_link(dir / "TNC.CTL", dir / "OTHER");
        m().text("y");  // the save question
        m().step([&] { EXPECT_NE(row(10).find(box), std::string::npos) << row(10); });
        m().key(0x1C0D);
        m().step([&] { EXPECT_NE(row(10).find(question), std::string::npos) << row(10); });
        m().text(yes ? "y" : "n");
        EXPECT_EQ(file->saveAndRelease(), yes ? 1 : 0);
        EXPECT_TRUE(m().scriptEmpty());
        EXPECT_EQ(readBytes(dir / "TNC.CTL"), yes ? "Z\r\nB" : "A\r\nB");
        EXPECT_EQ(readBytes(dir / "OTHER"), readBytes(dir / "TNC.CTL")) << "one file, two names";
    }
}

// ---- a backup that could not be made --------------------------------------------------

TEST_F(SaveTest, ABackupNameTakenByAFolderIsSaidInABox) {
    const TestCase<bool, std::string> cases[] = {
        {false, " TNC.CTL saved: no backup made "},
        {true, " TNC.CTL written in place: no backup made "},  // a file with two names
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.out);
        fs::remove_all(dir / "TNC.~TL");
        fs::remove(dir / "OTHER");
        auto file = changedFile();
        fs::create_directory(dir / "TNC.~TL");
        if (c.in) fs::create_hard_link(dir / "TNC.CTL", dir / "OTHER");
        const BoxCheck box = boxFor(c.out);
        m().text("y");
        m().step([&] {
            EXPECT_EQ(row(10, box.left, static_cast<int>(box.text.size())), box.text);
            EXPECT_EQ(attrAt(box.left, 10), colourScheme[kSlotToolsText]);
        });
        m().key(0x1C0D);
        EXPECT_EQ(file->saveAndRelease(), 1);
        EXPECT_TRUE(m().scriptEmpty()) << "the box waits for one key";
        EXPECT_EQ(readBytes(dir / "TNC.CTL"), "Z\r\nB");
        EXPECT_TRUE(fs::is_empty(dir / "TNC.~TL"));
    }
}

// ---- a write in place that could not be undone -----------------------------------------

// The write in place fails and the old bytes cannot be put back (the file size
// limit, set once their copy is made, stops both): the file is damaged, and the
// user learns where the old text is.
TEST_F(SaveTest, AWriteInPlaceThatCannotBeUndoneSaysWhereTheOldTextIs) {
    std::string old;
    for (int i = 0; i < 30; ++i) old += std::string(98, 'o') + "\r\n";
    writeBytes(dir / "TNC.CTL", old);
    fs::create_hard_link(dir / "TNC.CTL", dir / "OTHER");
    auto file = entryFor("TNC.CTL");
    ASSERT_EQ(file->loadLines(), 1);
    for (int i = 0; i < 30; ++i) replaceLine(*file, i, std::string(100, 'n'));
    rlimit saved;
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    platform::setInPlaceHook([&](const std::string&) {
        rlimit small = saved;
        small.rlim_cur = 1000;
        setrlimit(RLIMIT_FSIZE, &small);
    });
    std::string copyShown;
    m().text("y");
    m().step([] {
        EXPECT_NE(row(10).find(" Error Write File TNC.CTL: File too large "), std::string::npos);
    });
    m().key(0x1C0D);
    m().step([&] { copyShown = row(10); });
    m().key(0x1C0D);
    const int result = file->saveAndRelease();
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);
    platform::setInPlaceHook(nullptr);
    EXPECT_EQ(result, 0);
    EXPECT_TRUE(m().scriptEmpty());
    EXPECT_NE(copyShown.find(" The old text is in "), std::string::npos) << copyShown;
    EXPECT_NE(copyShown.find("TNC.CTL.old-"), std::string::npos) << copyShown;
    EXPECT_EQ(file->modified, 1);
}

// ---- bytes the lines cannot hold, said at the load --------------------------------------

TEST_F(SaveTest, AFileWithBytesTheLinesCannotHoldSaysSoWhenOpened) {
    const std::string text = " TNC.CTL holds NUL bytes or text after Ctrl-Z: it cannot be saved ";
    const int left = halfColumns - static_cast<int>(text.size()) / 2 - 1;
    const TestCase<std::string, bool> cases[] = {
        {std::string("A\0B\r\nC", 6), true},
        {"A\r\nB\x1A"
         "C",
         true},
        {"A\r\nB\x1A", false},  // a Ctrl-Z at the very end is the DOS end of file
        {"A\r\nB", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.in));
        fillPattern();
        const std::string screen = snapshot();
        if (c.out) {
            m().step([&] {
                EXPECT_EQ(row(10, left, static_cast<int>(text.size())), text);
                EXPECT_EQ(attrAt(left, 10), colourScheme[kSlotEditSelectedComment]);
                EXPECT_EQ(charAt(left - 1, 9), 0xC9);
            });
            m().key(0x011B);
        }
        auto file = loaded("TNC.CTL", c.in);  // an empty script fails at an unasked box
        EXPECT_TRUE(m().scriptEmpty());
        EXPECT_EQ(snapshot(), screen);
        EXPECT_EQ(file->notLoaded, 0) << "it is loaded all the same";
        EXPECT_EQ(file->hiddenBytes, c.out ? 1 : 0);
    }
}

}  // namespace

}  // namespace doc
