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
#include <ctime>
#include <functional>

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
    // The other user's own state folder keeps the old text during the write.
    const fs::path theirState = dir("their-state");
    ASSERT_EQ(chown(theirState.c_str(), nobody, nobody), 0);

    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Only the child becomes the other user; it reports through its exit status.
        if (setgid(nobody) != 0 || setuid(nobody) != 0) _exit(2);
        if (chdir((root / "shared").c_str()) != 0) _exit(3);
        setenv("XDG_STATE_HOME", theirState.c_str(), 1);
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

namespace {

// ---- temporary files and their leftovers ---------------------------------------------

bool isTempOf(const std::string& name, const std::string& base) {
    const std::string prefix = base + ".morvante-";
    return name.size() == prefix.size() + 6 && name.compare(0, prefix.size(), prefix) == 0;
}

void backdate(const fs::path& p) {
    const timespec times[2] = {{0, UTIME_OMIT}, {time(nullptr) - 3600, 0}};
    utimensat(AT_FDCWD, p.c_str(), times, AT_SYMLINK_NOFOLLOW);
}

// A save killed while it writes its temporary file (here by the file size limit,
// whose signal ends the process) leaves that file; its name says whose it is. The
// next save of the file removes it once it is older than the run.
TEST_F(DosFilesTest, ATemporaryFileLeftByAKilledSaveIsNamedForTheEditorAndRemovedLater) {
    fs::path p = file("fido/TNC.CTL", "old");
    fs::current_path(root / "fido");
    const std::vector<std::string> lines(100, std::string(60, 'n'));
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        rlimit none{0, 0};
        setrlimit(RLIMIT_CORE, &none);
        rlimit small{1000, 1000};
        setrlimit(RLIMIT_FSIZE, &small);
        std::signal(SIGXFSZ, SIG_DFL);
        saveTextFile("TNC.CTL", lines);
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the save was not stopped";
    EXPECT_EQ(readBytes(p), "old");
    std::vector<std::string> names = namesIn(root / "fido");
    ASSERT_EQ(names.size(), 2u);
    EXPECT_EQ(names[0], "TNC.CTL");
    EXPECT_TRUE(isTempOf(names[1], "TNC.CTL")) << names[1];
    const fs::path leftover = root / "fido" / names[1];

    // Made during this run, it may be another run's save going on: it stays.
    ASSERT_TRUE(saveTextFile("TNC.CTL", std::vector<std::string>{"one"}));
    EXPECT_TRUE(fs::exists(leftover));
    backdate(leftover);
    ASSERT_TRUE(saveTextFile("TNC.CTL", std::vector<std::string>{"two"}));
    EXPECT_EQ(namesIn(root / "fido"), std::vector<std::string>{"TNC.CTL"});
    EXPECT_EQ(readBytes(p), "two");
}

struct Leftover {
    const char* name;
    bool backdated;
    bool othersOwn;
    bool link;
    bool removed;
};

TEST_F(DosFilesTest, ASaveRemovesOnlyItsOwnOldLeftovers) {
    const Leftover cases[] = {
        {"TNC.CTL.morvante-Ab12Cd", true, false, false, true},
        {"TNC.~TL.morvante-Ab12Cd", true, false, false, true},    // of the backup
        {"TNC.CTL.morvante-Zz99Yy", false, false, false, false},  // newer than the run
        {"TNC.CTL.morvante-Qq11Rr", true, true, false, false},    // another user's
        {"TNC.CTL.morvante-Ll00Kk", true, false, true, false},    // a link
        {"TNC.CTL.morvante-Ab12Cd7", true, false, false, false},  // not the pattern
        {"tnc.ctl.morvante-Ab12Cd", true, false, false, false},   // another file's
        {"OTHER.CTL.morvante-Ab12Cd", true, false, false, false},
    };
    file("fido/TNC.CTL", "old");
    file("fido/OTHER.CTL", "other");
    file("elsewhere", "kept");
    for (const Leftover& c : cases) {
        const fs::path p = root / "fido" / c.name;
        if (c.link)
            fs::create_symlink("../elsewhere", p);
        else
            writeBytes(p, "left");
        if (c.othersOwn) {
            ASSERT_EQ(lchown(p.c_str(), 65534, 65534), 0);
        }
        if (c.backdated) backdate(p);
    }
    // A backup's temporary file is a second name of the file until it is renamed: a
    // stop in between leaves the file with two links.
    const fs::path linked = root / "fido/TNC.~TL.morvante-Hh22Jj";
    fs::create_hard_link(root / "fido/TNC.CTL", linked);
    backdate(root / "fido/TNC.CTL");
    fs::current_path(root / "fido");
    const SaveResult r = saveTextFile("TNC.CTL", std::vector<std::string>{"new"}, "TNC.~TL");
    ASSERT_TRUE(r.saved);
    EXPECT_FALSE(fs::exists(linked));
    EXPECT_FALSE(r.inPlace) << "the leftover link is no other name of the file";
    for (const Leftover& c : cases)
        EXPECT_EQ(fs::exists(fs::symlink_status(root / "fido" / c.name)), !c.removed) << c.name;
    EXPECT_EQ(readBytes(root / "elsewhere"), "kept");
    EXPECT_EQ(readBytes(root / "fido/TNC.~TL"), "old");
}

// ---- the in-place save and the copy of its old text -------------------------------------

fs::path stateFolderOf(const fs::path& root) {
    return root / "state" / "morvante";
}

std::vector<std::string> filesIn(const fs::path& d) {
    std::vector<std::string> out;
    if (!fs::is_directory(d)) return out;
    for (const auto& e : fs::directory_iterator(d)) out.push_back(e.path().filename());
    return out;
}

// While the file is written over, its old text is in a file: the copy in the state
// folder, gone once the new text is on disk. With backups on the backup is made
// as well, after the write.
TEST_F(DosFilesTest, AnInPlaceSaveKeepsTheOldTextInTheStateFolderWhileItWrites) {
    for (const char* backup : {"", "TNC.~TL"}) {
        SCOPED_TRACE(*backup ? "with a backup" : "without a backup");
        fs::remove_all(root / "fido");
        fs::remove(root / "other.ctl");
        fs::path p = file("fido/TNC.CTL", "old text");
        fs::create_hard_link(p, root / "other.ctl");
        fs::current_path(root / "fido");
        std::vector<std::string> during;
        std::string copied;
        setInPlaceHook([&](const std::string& host) {
            EXPECT_EQ(host, p.string());
            during = filesIn(stateFolderOf(root));
            if (during.size() == 1) copied = readBytes(stateFolderOf(root) / during[0]);
        });
        SaveResult r = saveTextFile("TNC.CTL", std::vector<std::string>{"new"}, backup);
        setInPlaceHook(nullptr);
        EXPECT_TRUE(r.saved);
        EXPECT_TRUE(r.inPlace);
        ASSERT_EQ(during.size(), 1u);
        EXPECT_EQ(during[0].rfind("TNC.CTL.old-", 0), 0u) << during[0];
        EXPECT_EQ(copied, "old text");
        EXPECT_EQ(permsOf(stateFolderOf(root)), fs::perms(0700));
        EXPECT_EQ(filesIn(stateFolderOf(root)), std::vector<std::string>{}) << "removed after";
        EXPECT_EQ(readBytes(p), "new");
        EXPECT_EQ(fs::exists(root / "fido/TNC.~TL"), *backup != '\0');
    }
}

// The program is killed in the middle of writing the file over: the file holds
// part of the new text, and the old text is whole in the state folder.
TEST_F(DosFilesTest, AKillDuringAnInPlaceWriteLeavesTheOldTextInTheStateFolder) {
    const std::string old(5000, 'o');
    fs::path p = file("fido/TNC.CTL", old);
    fs::create_hard_link(p, root / "other.ctl");
    fs::current_path(root / "fido");
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        setInPlaceHook([](const std::string& host) {
            // The first part of the new text reaches the file, then the end comes.
            const int fd = ::open(host.c_str(), O_WRONLY);
            if (fd >= 0 && ::write(fd, "new new new", 11) == 11) kill(getpid(), SIGKILL);
            _exit(3);
        });
        saveTextFile("TNC.CTL", std::vector<std::string>(100, "new new new"));
        _exit(4);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
    EXPECT_EQ(readBytes(p), "new new new" + old.substr(11)) << "the file is damaged";
    const std::vector<std::string> copies = filesIn(stateFolderOf(root));
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(readBytes(stateFolderOf(root) / copies[0]), old);
}

// The write in place fails, and so does putting the old bytes back (both larger
// than the file size limit set once the copy is made): the copy stays, and the
// caller learns where it is.
TEST_F(DosFilesTest, WhenTheOldBytesCannotBePutBackTheirCopyStays) {
    const std::string old(3000, 'o');
    fs::path p = file("fido/TNC.CTL", old);
    fs::create_hard_link(p, root / "other.ctl");
    fs::current_path(root / "fido");
    rlimit saved;
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    setInPlaceHook([&](const std::string&) {
        rlimit small = saved;
        small.rlim_cur = 1000;
        setrlimit(RLIMIT_FSIZE, &small);
    });
    SaveResult r = saveTextFile("TNC.CTL", std::vector<std::string>(100, std::string(60, 'n')));
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);
    setInPlaceHook(nullptr);
    EXPECT_FALSE(r.saved);
    EXPECT_EQ(r.error, EFBIG);
    const std::vector<std::string> copies = filesIn(stateFolderOf(root));
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(r.oldTextCopy, (stateFolderOf(root) / copies[0]).string());
    EXPECT_EQ(readBytes(r.oldTextCopy), old);
}

// With no state folder to be had, the backup is made before the write and holds
// the old text meanwhile; without a backup either, the file is not written over:
// the old text would be nowhere but in memory during the write.
TEST_F(DosFilesTest, WithoutAStateFolderTheBackupHoldsTheOldTextDuringTheWrite) {
    writeBytes(root / "state", "a file where the folder must be");
    for (const char* backup : {"TNC.~TL", ""}) {
        SCOPED_TRACE(*backup ? "with a backup" : "without a backup");
        fs::remove_all(root / "fido");
        fs::remove(root / "other.ctl");
        fs::path p = file("fido/TNC.CTL", "old text");
        fs::create_hard_link(p, root / "other.ctl");
        fs::current_path(root / "fido");
        std::string backupDuring = "none";
        setInPlaceHook([&](const std::string&) {
            if (fs::exists(root / "fido/TNC.~TL")) backupDuring = readBytes(root / "fido/TNC.~TL");
        });
        SaveResult r = saveTextFile("TNC.CTL", std::vector<std::string>{"new"}, backup);
        setInPlaceHook(nullptr);
        EXPECT_EQ(r.saved, *backup != '\0');
        EXPECT_EQ(r.backupMade, *backup != '\0');
        EXPECT_FALSE(r.backupFailed);
        EXPECT_EQ(backupDuring, *backup ? "old text" : "none");
        EXPECT_EQ(readBytes(p), *backup ? "new" : "old text");
        if (!*backup) {
            EXPECT_EQ(r.error, ENOTDIR) << "the state folder's reason";
        }
    }
}

// ---- a backup that cannot be made --------------------------------------------------------

TEST_F(DosFilesTest, ABackupNameTakenByAFolderIsReported) {
    for (bool inPlace : {false, true}) {
        SCOPED_TRACE(inPlace ? "in place" : "renamed into place");
        fs::remove_all(root / "fido");
        fs::remove(root / "other.ctl");
        fs::path p = file("fido/TNC.CTL", "old");
        dir("fido/TNC.~TL");
        if (inPlace) fs::create_hard_link(p, root / "other.ctl");
        fs::current_path(root / "fido");
        SaveResult r = saveTextFile("TNC.CTL", std::vector<std::string>{"new"}, "TNC.~TL");
        EXPECT_TRUE(r.saved);
        EXPECT_EQ(r.inPlace, inPlace);
        EXPECT_FALSE(r.backupMade);
        EXPECT_TRUE(r.backupFailed);
        EXPECT_EQ(readBytes(p), "new");
        EXPECT_TRUE(fs::is_empty(root / "fido/TNC.~TL"));
    }
    // Nothing to back up is no failure: the file was not there.
    fs::current_path(root / "fido");
    SaveResult r = saveTextFile("NEW.CTL", std::vector<std::string>{"new"}, "NEW.~TL");
    EXPECT_TRUE(r.saved);
    EXPECT_FALSE(r.backupFailed);
}

// ---- a file written through a link only where it leads to the user's own file ----------

struct LinkCase {
    const char* what;
    std::function<void(const fs::path& root)> make;  // makes CFG/MORVANTE.CFG
    LinkLead lead;
};

TEST_F(DosFilesTest, AFileWrittenOnlyToTheUsersOwnFileBehindALink) {
    const LinkCase cases[] = {
        {"a plain file", [](const fs::path& r) { writeBytes(r / "cfg/MORVANTE.CFG", "old"); },
         LinkLead::kNoLink},
        {"no file", [](const fs::path&) {}, LinkLead::kNoLink},
        {"a link to the user's own file",
         [](const fs::path& r) {
             writeBytes(r / "target", "old");
             fs::create_symlink("../target", r / "cfg/MORVANTE.CFG");
         },
         LinkLead::kOwnFile},
        {"a dangling link",
         [](const fs::path& r) { fs::create_symlink("../target", r / "cfg/MORVANTE.CFG"); },
         LinkLead::kNothing},
        {"a link to a folder",
         [](const fs::path& r) {
             fs::create_directory(r / "target");
             fs::create_symlink("../target", r / "cfg/MORVANTE.CFG");
         },
         LinkLead::kNotAFile},
        {"a link to another user's file",
         [](const fs::path& r) {
             writeBytes(r / "target", "old");
             if (chown((r / "target").c_str(), 65534, 65534) != 0) GTEST_SKIP();
             fs::create_symlink("../target", r / "cfg/MORVANTE.CFG");
         },
         LinkLead::kOthersFile},
        {"another user's link to the user's own file",
         [](const fs::path& r) {
             writeBytes(r / "target", "old");
             fs::create_symlink("../target", r / "cfg/MORVANTE.CFG");
             if (lchown((r / "cfg/MORVANTE.CFG").c_str(), 65534, 65534) != 0) GTEST_SKIP();
         },
         LinkLead::kOthersLink},
    };
    for (const LinkCase& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(root / "cfg");
        fs::remove_all(root / "target");
        dir("cfg");
        c.make(root);
        fs::current_path(root / "cfg");
        EXPECT_EQ(whereLinkLeads("morvante.cfg"), c.lead);
        const bool allowed = c.lead == LinkLead::kNoLink || c.lead == LinkLead::kOwnFile;
        const std::string before =
            fs::is_regular_file(root / "target") ? readBytes(root / "target") : "";
        SaveResult r =
            saveFileBytes("MORVANTE.CFG", std::string("new\0", 4), LinkRule::kOwnFileOnly);
        EXPECT_EQ(r.saved, allowed);
        if (c.lead == LinkLead::kOwnFile) {
            EXPECT_TRUE(fs::is_symlink(root / "cfg/MORVANTE.CFG"));
            EXPECT_EQ(readBytes(root / "target"), std::string("new\0", 4));
        } else if (allowed) {
            EXPECT_EQ(readBytes(root / "cfg/MORVANTE.CFG"), std::string("new\0", 4));
        } else {
            EXPECT_EQ(r.error, EPERM);
            EXPECT_TRUE(fs::is_symlink(root / "cfg/MORVANTE.CFG"));
            EXPECT_EQ(fs::exists(root / "target"), c.lead != LinkLead::kNothing);
            if (c.lead == LinkLead::kNotAFile) {
                EXPECT_TRUE(fs::is_empty(root / "target"));
            } else if (c.lead == LinkLead::kOthersFile || c.lead == LinkLead::kOthersLink) {
                EXPECT_EQ(readBytes(root / "target"), before);
            }
        }
        EXPECT_EQ(namesIn(root / "cfg"), std::vector<std::string>{"MORVANTE.CFG"});
    }
}

}  // namespace
