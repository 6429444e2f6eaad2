#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>

#include "dos_files_fixture.h"
#include "test_case.h"

using namespace platform;

namespace {

TEST_F(DosFilesTest, SaveWritesCrLfWithoutAFinalLineEnd) {
    fs::current_path(root);
    const std::vector<std::string> lines{"[a]", "", "b=1"};
    SaveResult r = saveTextFile("NEW.CTL", lines);
    ASSERT_TRUE(r.saved);
    EXPECT_FALSE(r.backupMade);  // nothing to back up
    EXPECT_EQ(readBytes(root / "NEW.CTL"), "[a]\r\n\r\nb=1");
    const mode_t mask = umask(0);
    umask(mask);
    EXPECT_EQ(static_cast<mode_t>(permsOf(root / "NEW.CTL")), 0666 & ~mask);

    const char* raw[] = {"x", "y"};
    ASSERT_TRUE(saveTextFile("new.ctl", raw));
    EXPECT_EQ(readBytes(root / "NEW.CTL"), "x\r\ny");
    ASSERT_TRUE(saveTextFile("new.ctl", std::vector<std::string>{""}));
    EXPECT_EQ(readBytes(root / "NEW.CTL"), "");
    EXPECT_EQ(namesIn(root), std::vector<std::string>{"NEW.CTL"});  // no temporary left
}

TEST_F(DosFilesTest, SaveKeepsPermissionsAndMakesTheBackup) {
    fs::path p = file("fido/TNC.CTL", "old\r\ntext");
    file("fido/TNC.~TL", "older backup");
    fs::permissions(p, fs::perms(0640));
    fs::current_path(root / "fido");

    SaveResult r = saveTextFile("tnc.ctl", std::vector<std::string>{"new"}, "TNC.~TL");
    ASSERT_TRUE(r.saved);
    EXPECT_TRUE(r.backupMade);
    EXPECT_EQ(readBytes(p), "new");
    EXPECT_EQ(readBytes(root / "fido/TNC.~TL"), "old\r\ntext");
    EXPECT_EQ(permsOf(p), fs::perms(0640));
    EXPECT_EQ(namesIn(root / "fido"), (std::vector<std::string>{"TNC.CTL", "TNC.~TL"}));
}

TEST_F(DosFilesTest, SaveThroughASymbolicLinkReplacesItsTarget) {
    fs::path target = file("real/GOLDED.CFG", "old");
    fs::permissions(target, fs::perms(0600));
    dir("fido");
    fs::create_symlink("../real/GOLDED.CFG", root / "fido/GOLDED.CFG");
    fs::current_path(root / "fido");

    SaveResult r = saveTextFile("GOLDED.CFG", std::vector<std::string>{"a", "b"}, "GOLDED.~FG");
    ASSERT_TRUE(r.saved);
    EXPECT_TRUE(fs::is_symlink(root / "fido/GOLDED.CFG"));
    EXPECT_EQ(fs::read_symlink(root / "fido/GOLDED.CFG"), "../real/GOLDED.CFG");
    EXPECT_EQ(readBytes(target), "a\r\nb");
    EXPECT_EQ(permsOf(target), fs::perms(0600));
    EXPECT_EQ(readBytes(root / "fido/GOLDED.~FG"), "old");
    EXPECT_EQ(namesIn(root / "real"), std::vector<std::string>{"GOLDED.CFG"});
}

TEST_F(DosFilesTest, FailedSavesLeaveTheOldFile) {
    fs::path p = file("fido/T-MAIL.CTL", "old");
    file("fido/plain", "not a directory");
    fs::path ro = file("fido/RO.CTL", "read only");
    fs::permissions(ro, fs::perms(0444));
    fs::current_path(root / "fido");
    const std::vector<std::string> lines{"new"};

    SaveResult r = saveTextFile("plain\\T-MAIL.CTL", lines);  // a file where a folder must be
    EXPECT_FALSE(r.saved);
    EXPECT_EQ(r.error, ENOTDIR);

    r = saveTextFile("RO.CTL", lines);
    EXPECT_FALSE(r.saved);
    EXPECT_EQ(r.error, EACCES);
    EXPECT_EQ(readBytes(ro), "read only");

    r = saveTextFile("Q:\\T-MAIL.CTL", lines);  // no such drive
    EXPECT_FALSE(r.saved);
    EXPECT_EQ(readBytes(p), "old");
    EXPECT_EQ(namesIn(root / "fido"), (std::vector<std::string>{"RO.CTL", "T-MAIL.CTL", "plain"}));
}

// Saves with files limited to 1000 bytes. The limit binds root as well, so the
// write fails half-way, as on a full disk; SIGXFSZ is ignored so that the write
// returns EFBIG instead of ending the test.
SaveResult saveUnderSmallFileSizeLimit(const char* name, const std::vector<std::string>& lines,
                                       const char* backup) {
    rlimit saved;
    if (getrlimit(RLIMIT_FSIZE, &saved) != 0) {
        ADD_FAILURE() << "getrlimit: " << std::strerror(errno);
        return {};
    }
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    small.rlim_cur = 1000;
    SaveResult r;
    if (setrlimit(RLIMIT_FSIZE, &small) == 0) {
        r = saveTextFile(name, lines, backup);
        setrlimit(RLIMIT_FSIZE, &saved);
    } else {
        ADD_FAILURE() << "setrlimit: " << std::strerror(errno);
    }
    std::signal(SIGXFSZ, oldHandler);
    return r;
}

// The write into the temporary file fails half-way.
TEST_F(DosFilesTest, AWriteThatFailsHalfWayKeepsOldFileAndBackup) {
    fs::path p = file("fido/T-MAIL.CTL", "old");
    file("fido/T-MAIL.~TL", "older");
    fs::current_path(root / "fido");
    const std::vector<std::string> lines(100, std::string(60, 'n'));

    SaveResult r = saveUnderSmallFileSizeLimit("T-MAIL.CTL", lines, "T-MAIL.~TL");

    EXPECT_FALSE(r.saved);
    EXPECT_EQ(r.error, EFBIG);
    EXPECT_FALSE(r.backupMade) << "the backup is made only once the new text is written";
    EXPECT_EQ(readBytes(p), "old");
    EXPECT_EQ(readBytes(root / "fido/T-MAIL.~TL"), "older");
    EXPECT_EQ(namesIn(root / "fido"), (std::vector<std::string>{"T-MAIL.CTL", "T-MAIL.~TL"}));
}

ino_t inodeOf(const fs::path& p) {
    struct stat st;
    return stat(p.c_str(), &st) == 0 ? st.st_ino : 0;
}

// An immutable directory refuses new names even to root, as a folder of someone
// else's does for a user: no temporary file can be made there, so the file, which
// may still be written, is written in place. No backup can be made beside it.
TEST_F(DosFilesTest, ADirectoryNobodyMayWriteIsSavedInPlace) {
    fs::path p = file("locked/T-MAIL.CTL", "old");
    fs::permissions(p, fs::perms(0640));
    const ino_t inode = inodeOf(p);
    const int fd = open((root / "locked").c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(fd, 0);
    int flags = 0;
    if (ioctl(fd, FS_IOC_GETFLAGS, &flags) != 0) {
        close(fd);
        GTEST_SKIP() << "file system without attribute flags";
    }
    const int locked = flags | FS_IMMUTABLE_FL;
    if (ioctl(fd, FS_IOC_SETFLAGS, &locked) != 0) {
        close(fd);
        GTEST_SKIP() << "cannot make a directory immutable here";
    }
    fs::current_path(root / "locked");
    SaveResult r = saveTextFile("T-MAIL.CTL", std::vector<std::string>{"new"}, "T-MAIL.~TL");
    ioctl(fd, FS_IOC_SETFLAGS, &flags);
    close(fd);

    EXPECT_TRUE(r.saved);
    EXPECT_TRUE(r.inPlace);
    EXPECT_FALSE(r.backupMade);
    EXPECT_EQ(readBytes(p), "new");
    EXPECT_EQ(inodeOf(p), inode);
    EXPECT_EQ(permsOf(p), fs::perms(0640));
    EXPECT_EQ(namesIn(root / "locked"), std::vector<std::string>{"T-MAIL.CTL"});
}

// A rename would leave the other names of the file with the old text.
TEST_F(DosFilesTest, AFileWithOtherHardLinksIsSavedInPlace) {
    fs::path p = file("fido/TNC.CTL", "old");
    fs::create_hard_link(p, root / "other.ctl");
    file("fido/TNC.~TL", "older");
    fs::current_path(root / "fido");

    SaveResult r = saveTextFile("TNC.CTL", std::vector<std::string>{"a", "b"}, "TNC.~TL");
    EXPECT_TRUE(r.saved);
    EXPECT_TRUE(r.inPlace);
    EXPECT_TRUE(r.backupMade) << "the folder takes a copy of the old text";
    EXPECT_EQ(readBytes(p), "a\r\nb");
    EXPECT_EQ(readBytes(root / "other.ctl"), "a\r\nb");
    EXPECT_EQ(inodeOf(p), inodeOf(root / "other.ctl"));
    EXPECT_EQ(fs::hard_link_count(p), 2u);
    EXPECT_EQ(readBytes(root / "fido/TNC.~TL"), "old");
    EXPECT_EQ(namesIn(root / "fido"), (std::vector<std::string>{"TNC.CTL", "TNC.~TL"}));
}

// Written in place, a write that fails half-way puts the old bytes back.
TEST_F(DosFilesTest, AnInPlaceWriteThatFailsPutsTheOldBytesBack) {
    fs::path p = file("fido/TNC.CTL", "old text");
    fs::create_hard_link(p, root / "other.ctl");
    file("fido/TNC.~TL", "older");
    fs::current_path(root / "fido");
    const std::vector<std::string> lines(100, std::string(60, 'n'));

    SaveResult r = saveUnderSmallFileSizeLimit("TNC.CTL", lines, "TNC.~TL");

    EXPECT_FALSE(r.saved);
    EXPECT_EQ(r.error, EFBIG);
    EXPECT_EQ(readBytes(p), "old text");
    EXPECT_EQ(readBytes(root / "other.ctl"), "old text");
    EXPECT_EQ(readBytes(root / "fido/TNC.~TL"), "older");
}

// A user may write a file of someone else's that is shared with them, but cannot
// give a new file its owner: the file is written in place and stays theirs.
TEST_F(DosFilesTest, AFileWhoseOwnerCannotBeKeptIsSavedInPlace) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root to hand a file to another user";
    fs::path p = file("shared/TNC.CTL", "old");
    fs::permissions(p, fs::perms(0666));
    fs::permissions(root / "shared", fs::perms(0777));
    fs::permissions(root, fs::perms(0755));
    const ino_t before = inodeOf(p);
    const uid_t nobody = 65534;

    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Only the child becomes the other user; it reports through its exit status.
        if (setgid(nobody) != 0 || setuid(nobody) != 0) _exit(2);
        if (chdir((root / "shared").c_str()) != 0) _exit(3);
        const SaveResult r = saveTextFile("TNC.CTL", std::vector<std::string>{"new"});
        _exit(r.saved && r.inPlace ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(readBytes(p), "new");
    struct stat st;
    ASSERT_EQ(stat(p.c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, 0u);
    EXPECT_EQ(st.st_gid, 0u);
    EXPECT_EQ(st.st_mode & 07777, 0666u);
    EXPECT_EQ(st.st_ino, before);
    EXPECT_EQ(namesIn(root / "shared"), std::vector<std::string>{"TNC.CTL"});
}

}  // namespace
