/*
 * Tests the platform DOS file layer: how DOS names and drive letters map to host paths, and the
 * current drive and directory kept per drive. It also covers single-file handles, CR LF text
 * reading, the safe text save and the wildcard directory search. A local fixture makes a scratch
 * tree drive D:, with the host root as C:. Many tests move the process working directory, because
 * relative DOS names resolve against it and the current drive is derived from it. Save tests check
 * SaveResult's saved, backupMade, inPlace and error fields, then read the bytes and list the
 * folder, so stray temporaries would show. Tests needing attribute flags or a change of user skip
 * themselves where these are unavailable.
 */
#include "platform/dos_files.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>

#include "file_bytes.h"
#include "scratch_directory.h"
#include "test_case.h"

namespace fs = std::filesystem;
using namespace platform;

namespace {

fs::perms permsOf(const fs::path& p) {
    return fs::status(p).permissions();
}

// A scratch tree that is drive D:, with the host root as C:. The working directory
// is put back afterwards.
class DosFilesTest : public ::testing::Test {
  protected:
    // Each test starts from a fixed map of C: on "/" and D: on the scratch root, so a map set by
    // an earlier test does not carry over.
    void SetUp() override {
        scratch_.emplace("dosfiles");
        root = scratch_->path();
        setDriveMap({{'C', "/"}, {'D', root.string()}});
    }
    // resetDriveMap rebuilds the default map from the environment, as
    // EnvironmentAddsAndReplacesDrives shows, undoing any setDriveMap a test made.
    void TearDown() override {
        scratch_.reset();
        resetDriveMap();
    }
    // Missing parent folders are created, so "UTIL/x.com" makes UTIL too. Content defaults to the
    // single byte "x".
    fs::path file(const std::string& rel, const std::string& bytes = "x") {
        fs::path p = root / rel;
        fs::create_directories(p.parent_path());
        writeBytes(p, bytes);
        return p;
    }
    fs::path dir(const std::string& rel) {
        fs::create_directories(root / rel);
        return root / rel;
    }
    // Files left in a directory, dot-files (temporary files) included.
    std::vector<std::string> namesIn(const fs::path& d) {
        std::vector<std::string> out;
        for (const auto& e : fs::directory_iterator(d)) out.push_back(e.path().filename());
        // Sorting makes the comparison with an expected list independent of the order the
        // directory returns.
        std::sort(out.begin(), out.end());
        return out;
    }

    fs::path root;

  private:
    // Held in an optional so the tree is made in SetUp and removed in TearDown, not at
    // construction.
    std::optional<ScratchDirectory> scratch_;
};

// ---- resolution ----------------------------------------------------------------------

TEST_F(DosFilesTest, ResolvesDosNamesToHostPaths) {
    // Dup, DUP and dUp differ only in case, to show which one a case-insensitive look-up picks.
    file("fido/T-Mail.Ctl");
    file("fido/Nodelist/NODELIST.001");
    file("fido/Dup");
    file("fido/DUP");
    file("fido/dUp");
    // The working directory fixes both the current drive, D:, and D:'s current folder \FIDO, which
    // the relative cases below resolve against.
    fs::current_path(root / "fido");

    // Host path relative to the scratch root; "" for no path at all.
    const TestCase<std::string, std::string> cases[] = {
        {"D:\\FIDO\\T-MAIL.CTL", "fido/T-Mail.Ctl"},
        {"d:/fido/t-mail.ctl", "fido/T-Mail.Ctl"},
        {"D:\\Fido/t-MAIL.ctl", "fido/T-Mail.Ctl"},
        {"T-MAIL.CTL", "fido/T-Mail.Ctl"},          // relative to the current directory
        {"\\FIDO\\T-MAIL.CTL", "fido/T-Mail.Ctl"},  // the current drive's root
        {"D:T-MAIL.CTL", "fido/T-Mail.Ctl"},        // D:'s current directory
        {"nodelist\\nodelist.001", "fido/Nodelist/NODELIST.001"},
        {"D:\\\\FIDO\\\\NEW.TXT", "fido/NEW.TXT"},             // empty components skipped
        {"D:\\NoSuch\\Sub\\File.Txt", "NoSuch/Sub/File.Txt"},  // spelling kept
        {"D:\\FIDO\\.\\T-MAIL.CTL", "fido/T-Mail.Ctl"},
        {"D:\\FIDO\\NODELIST\\..\\T-MAIL.CTL", "fido/T-Mail.Ctl"},
        {"D:\\..\\..\\FIDO", "fido"},  // nothing above a drive's root
        {"Dup", "fido/Dup"},           // an exact match wins
        {"dup", "fido/DUP"},           // else the first in byte order
        {"D:\\", ""},
    };
    // An empty expected path stands for the drive root itself: root.string() with nothing
    // appended.
    for (const auto& c : cases) {
        const std::string want = c.out.empty() ? root.string() : (root / c.out).string();
        EXPECT_EQ(hostPath(c.in), want) << c.in;
    }
}

TEST_F(DosFilesTest, DriveLettersGoThroughTheMap) {
    file("fido/T-Mail.Ctl");
    std::string upperRoot;
    // Upper-casing the whole host path and turning '/' into '\' gives a DOS name on C: whose every
    // component differs in case from the host. Resolving it therefore needs the case-insensitive
    // look-up in every folder.
    for (char ch : root.string()) upperRoot += ch == '/' ? '\\' : static_cast<char>(toupper(ch));
    EXPECT_EQ(hostPath("C:" + upperRoot + "\\FIDO\\T-MAIL.CTL"),
              (root / "fido/T-Mail.Ctl").string());
    EXPECT_EQ(hostPath("Q:\\T-MAIL.CTL"), "");  // no drive Q:
    EXPECT_FALSE(fileExists("Q:\\T-MAIL.CTL"));
    // driveRoot accepts a lower-case letter, and an unmapped letter gives an empty string.
    EXPECT_EQ(driveRoot('d'), root.string());
    EXPECT_EQ(driveRoot('A'), "");
}

TEST_F(DosFilesTest, EnvironmentAddsAndReplacesDrives) {
    dir("fido");
    // The variable holds letter=path pairs split by ';'. Per the expected map, "bad" (no '='),
    // "=x" (no letter) and "FF" (two letters) are dropped, and the trailing '/' on E's path is
    // removed.
    const std::string drives =
        "d=" + root.string() + ";E=" + (root / "fido").string() + "/;bad;=x;FF=/tmp";
    setenv("MORVANTE_DRIVES", drives.c_str(), 1);
    resetDriveMap();
    // C: keeps its default "/" when the variable does not name it, and the lower-case "d" becomes
    // D.
    DriveMap want{{'C', "/"}, {'D', root.string()}, {'E', (root / "fido").string()}};
    EXPECT_EQ(driveMap(), want);

    // Naming C replaces the default mapping, leaving one entry, not two.
    setenv("MORVANTE_DRIVES", ("C=" + root.string()).c_str(), 1);
    resetDriveMap();
    EXPECT_EQ(driveMap(), (DriveMap{{'C', root.string()}}));
    // The test calls resetDriveMap after each change so the map is built anew. With the variable
    // gone, only C: on "/" remains.
    unsetenv("MORVANTE_DRIVES");
    resetDriveMap();
    EXPECT_EQ(driveMap(), (DriveMap{{'C', "/"}}));
}

TEST_F(DosFilesTest, CurrentDriveAndDirectoryInDosForm) {
    dir("fido/nodelist");
    fs::current_path(root / "fido");
    // root/fido lies under both "/" and D:'s root. D: is reported, the deeper of the two.
    EXPECT_EQ(currentDrive(), 'D');
    EXPECT_EQ(currentDirectory('D'), "D:\\FIDO");
    EXPECT_EQ(currentDirectory('c'), "C:\\");  // another drive: its root until changed
    // Q: is not mapped, so currentDirectory gives an empty string.
    EXPECT_EQ(currentDirectory('Q'), "");
    // The DOS form comes back in upper case, as D:\FIDO\NODELIST, although the host folders are
    // lower case.
    EXPECT_EQ(dosPathOfHost((root / "fido/nodelist").string()), "D:\\FIDO\\NODELIST");

    // Another drive keeps its own directory; the host's does not move.
    ASSERT_TRUE(changeDirectory("C:\\TMP"));
    EXPECT_EQ(currentDirectory('C'), "C:\\TMP");
    EXPECT_EQ(fs::current_path(), root / "fido");
    // A relative change on the current drive does move the host working directory, here to
    // root/fido/nodelist.
    ASSERT_TRUE(changeDirectory("nodelist"));
    EXPECT_EQ(currentDirectory('D'), "D:\\FIDO\\NODELIST");
    EXPECT_EQ(fs::current_path(), root / "fido/nodelist");
    // A folder that does not exist makes changeDirectory fail.
    EXPECT_FALSE(changeDirectory("D:\\NOSUCH"));

    // The longest prefix picks the drive.
    setDriveMap({{'C', "/"}, {'D', root.string()}, {'E', (root / "fido").string()}});
    EXPECT_EQ(currentDrive(), 'E');
    EXPECT_EQ(currentDirectory('E'), "E:\\NODELIST");
    EXPECT_EQ(currentDirectory('D'), "D:\\");
}

// The count is the position in the alphabet of the highest mapped letter, but never below 3. A
// alone still gives 3, and C with G gives 7.
TEST_F(DosFilesTest, LogicalDrivesReachTheHighestMappedLetter) {
    const TestCase<DriveMap, int> cases[] = {
        {{{'C', "/"}}, 3},
        {{{'A', "/"}}, 3},
        {{{'C', "/"}, {'D', "/"}}, 4},
        {{{'C', "/"}, {'G', "/"}}, 7},
    };
    for (const auto& c : cases) {
        setDriveMap(c.in);
        EXPECT_EQ(logicalDriveCount(), c.out);
    }
}

// programDirectory names the executable's folder on C:, ending in a backslash. Resolving it back
// must give the canonical host folder of /proc/self/exe.
TEST_F(DosFilesTest, ProgramDirectoryNamesTheExecutablesFolder) {
    const std::string dos = programDirectory();
    ASSERT_FALSE(dos.empty());
    EXPECT_EQ(dos.substr(0, 3), "C:\\");
    EXPECT_EQ(dos.back(), '\\');
    EXPECT_EQ(hostPath(dos), fs::canonical("/proc/self/exe").parent_path().string());
}

// ---- single files --------------------------------------------------------------------

TEST_F(DosFilesTest, ExistenceCreateRenameDelete) {
    file("a.txt");
    dir("sub");
    fs::current_path(root);
    EXPECT_TRUE(fileExists("A.TXT"));
    EXPECT_TRUE(fileExists("SUB"));
    EXPECT_TRUE(isDirectory("sub"));
    EXPECT_FALSE(isDirectory("a.txt"));
    EXPECT_FALSE(fileExists("B.TXT"));
    // An empty name is not taken as the current folder.
    EXPECT_FALSE(fileExists(""));

    ASSERT_TRUE(createFile("New.Cfg"));
    EXPECT_TRUE(fs::exists(root / "New.Cfg"));
    EXPECT_EQ(fs::file_size(root / "New.Cfg"), 0u);

    // The target matches New.Cfg case-insensitively, so the rename is refused.
    EXPECT_FALSE(renameFile("A.TXT", "new.cfg"));  // DOS does not rename onto a file
    ASSERT_TRUE(renameFile("A.TXT", "SUB\\B.TXT"));
    EXPECT_TRUE(fs::exists(root / "sub/B.TXT"));
    EXPECT_FALSE(fs::exists(root / "a.txt"));

    // A directory cannot be deleted this way. The repeated delete fails because the file is
    // already gone.
    EXPECT_FALSE(deleteFile("SUB"));
    EXPECT_TRUE(deleteFile("sub\\b.txt"));
    EXPECT_FALSE(deleteFile("sub\\b.txt"));
}

// Root may write anything, so the read-only test must rest on the permission bits.
TEST_F(DosFilesTest, ReadOnlyFilesCannotBeOpenedForWriting) {
    fs::path ro = file("ro.cfg", "old");
    // Clearing every write bit makes the file read-only for owner, group and others alike.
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
    // The refused opens, Create included, left the bytes unchanged.
    EXPECT_EQ(readBytes(ro), "old");

    TextReader r;
    EXPECT_FALSE(r.openReadWrite("RO.CFG"));
    EXPECT_TRUE(r.open("RO.CFG"));
    // Opening read-only still works on the read-only file. Only the request to write is refused.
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
    // Three bytes written at offset 0 replace only "012", and the file keeps its 13 bytes because
    // closing does not shorten it.
    EXPECT_EQ(readBytes(p), std::string("ab\n3456789\x1A\r\n", 13));

    // Create truncates, so after writing "z" the file is that one byte.
    ASSERT_TRUE(f.open("BIN.CFG", BinaryFile::Mode::Create));
    ASSERT_TRUE(f.write("z", 1));
    f.close();
    EXPECT_EQ(readBytes(p), "z");
}

// ---- text mode -----------------------------------------------------------------------

TEST(TextReader, PhysicalLinesComeWholeWithTheSameEndRule) {
    using Lines = std::vector<std::string>;
    // A 100000-byte line checks that long lines come back whole, not split.
    const std::string longLine(100000, 'q');
    // Per the table, CR LF or LF ends a line, while a lone CR stays inside it. Ctrl-Z ends the
    // text and drops what follows. A trailing line end yields one more empty line, and empty input
    // yields one empty line.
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
        // The 100-line cap stops the loop should eof never turn true. A failed read is recorded as
        // an empty line so the table can show it.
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
    ASSERT_TRUE(r.open("OUT.TXT"));
    std::string_view line;
    ASSERT_TRUE(r.readPhysicalLine(line));
    EXPECT_EQ(line, "one");
    ASSERT_TRUE(r.readPhysicalLine(line));
    EXPECT_EQ(line, "two");
    // After reading "two", eof is still false. Only the next read, which fails, sets it.
    EXPECT_FALSE(r.eof());
    EXPECT_FALSE(r.readPhysicalLine(line));
    EXPECT_TRUE(r.eof());
    EXPECT_FALSE(r.open("MISSING.TXT"));
    // "." resolves to the scratch root, a directory, and open refuses it.
    EXPECT_FALSE(r.open("."));  // a directory is no text file
}

// ---- safe save -----------------------------------------------------------------------

TEST_F(DosFilesTest, SaveWritesCrLfWithoutAFinalLineEnd) {
    fs::current_path(root);
    const std::vector<std::string> lines{"[a]", "", "b=1"};
    // Lines are joined with CR LF and the last gets no line end, so {"[a]", "", "b=1"} becomes
    // "[a]\r\n\r\nb=1".
    SaveResult r = saveTextFile("NEW.CTL", lines);
    ASSERT_TRUE(r.saved);
    EXPECT_FALSE(r.backupMade);  // nothing to back up
    EXPECT_EQ(readBytes(root / "NEW.CTL"), "[a]\r\n\r\nb=1");
    // umask can only be read by setting it, so it is set to 0 and put back at once. A new file
    // must get 0666 less the mask; with mask 022 that is 0644.
    const mode_t mask = umask(0);
    umask(mask);
    EXPECT_EQ(static_cast<mode_t>(permsOf(root / "NEW.CTL")), 0666 & ~mask);

    const char* raw[] = {"x", "y"};
    // A plain array of C strings is accepted too. "new.ctl" finds NEW.CTL case-insensitively, so
    // that file is overwritten and no second one is made.
    ASSERT_TRUE(saveTextFile("new.ctl", raw));
    EXPECT_EQ(readBytes(root / "NEW.CTL"), "x\r\ny");
    // A single empty line gives an empty file.
    ASSERT_TRUE(saveTextFile("new.ctl", std::vector<std::string>{""}));
    EXPECT_EQ(readBytes(root / "NEW.CTL"), "");
    EXPECT_EQ(namesIn(root), std::vector<std::string>{"NEW.CTL"});  // no temporary left
}

TEST_F(DosFilesTest, SaveKeepsPermissionsAndMakesTheBackup) {
    fs::path p = file("fido/TNC.CTL", "old\r\ntext");
    // An older backup already exists, to check that it is replaced by the file's previous text.
    file("fido/TNC.~TL", "older backup");
    fs::permissions(p, fs::perms(0640));
    fs::current_path(root / "fido");

    // The third argument names the backup file in the same folder.
    SaveResult r = saveTextFile("tnc.ctl", std::vector<std::string>{"new"}, "TNC.~TL");
    ASSERT_TRUE(r.saved);
    EXPECT_TRUE(r.backupMade);
    EXPECT_EQ(readBytes(p), "new");
    EXPECT_EQ(readBytes(root / "fido/TNC.~TL"), "old\r\ntext");
    // Mode 0640 survives the save, so the new file carries the old one's permission bits.
    EXPECT_EQ(permsOf(p), fs::perms(0640));
    EXPECT_EQ(namesIn(root / "fido"), (std::vector<std::string>{"TNC.CTL", "TNC.~TL"}));
}

TEST_F(DosFilesTest, SaveThroughASymbolicLinkReplacesItsTarget) {
    fs::path target = file("real/GOLDED.CFG", "old");
    fs::permissions(target, fs::perms(0600));
    dir("fido");
    // The link's target is relative, so it must be resolved from the link's own folder.
    fs::create_symlink("../real/GOLDED.CFG", root / "fido/GOLDED.CFG");
    fs::current_path(root / "fido");

    SaveResult r = saveTextFile("GOLDED.CFG", std::vector<std::string>{"a", "b"}, "GOLDED.~FG");
    ASSERT_TRUE(r.saved);
    // The link itself is left in place with its target unchanged. The new bytes and mode 0600 land
    // on the target.
    EXPECT_TRUE(fs::is_symlink(root / "fido/GOLDED.CFG"));
    EXPECT_EQ(fs::read_symlink(root / "fido/GOLDED.CFG"), "../real/GOLDED.CFG");
    EXPECT_EQ(readBytes(target), "a\r\nb");
    EXPECT_EQ(permsOf(target), fs::perms(0600));
    // The backup is made beside the name used, in fido, not beside the target.
    EXPECT_EQ(readBytes(root / "fido/GOLDED.~FG"), "old");
    // No temporary is left in real, where the target lives.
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
    // error carries the errno of the step that failed.
    EXPECT_EQ(r.error, ENOTDIR);

    r = saveTextFile("RO.CTL", lines);
    EXPECT_FALSE(r.saved);
    // The 0444 file gives EACCES and keeps its text.
    EXPECT_EQ(r.error, EACCES);
    EXPECT_EQ(readBytes(ro), "read only");

    r = saveTextFile("Q:\\T-MAIL.CTL", lines);  // no such drive
    EXPECT_FALSE(r.saved);
    EXPECT_EQ(readBytes(p), "old");
    // None of the three failures left a temporary or backup in fido.
    EXPECT_EQ(namesIn(root / "fido"), (std::vector<std::string>{"RO.CTL", "T-MAIL.CTL", "plain"}));
}

// A file-size limit binds root as well: the write into the temporary file fails
// half-way, as on a full disk.
TEST_F(DosFilesTest, AWriteThatFailsHalfWayKeepsOldFileAndBackup) {
    fs::path p = file("fido/T-MAIL.CTL", "old");
    file("fido/T-MAIL.~TL", "older");
    fs::current_path(root / "fido");
    // 100 lines of 60 bytes joined by 99 CR LF pairs make 6198 bytes, well past the 1000-byte
    // limit set below.
    const std::vector<std::string> lines(100, std::string(60, 'n'));

    rlimit saved;
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Growing a file past RLIMIT_FSIZE raises SIGXFSZ, which ends the process by default. Ignoring
    // it makes the write fail with EFBIG instead.
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    small.rlim_cur = 1000;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    SaveResult r = saveTextFile("T-MAIL.CTL", lines, "T-MAIL.~TL");
    // The limit and the handler are put back right after the call and before any check, so later
    // tests do not run under a 1000-byte cap.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(r.saved);
    EXPECT_EQ(r.error, EFBIG);
    EXPECT_FALSE(r.backupMade) << "the backup is made only once the new text is written";
    EXPECT_EQ(readBytes(p), "old");
    EXPECT_EQ(readBytes(root / "fido/T-MAIL.~TL"), "older");
    // The half-written temporary is gone, and the old backup "older" was not replaced.
    EXPECT_EQ(namesIn(root / "fido"), (std::vector<std::string>{"T-MAIL.CTL", "T-MAIL.~TL"}));
}

// Gives 0 when stat fails. Tests compare inodes to tell a rewrite of the same file from a
// replacement by rename.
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
    // FS_IOC_GETFLAGS and FS_IOC_SETFLAGS work on an open descriptor of the directory itself.
    const int fd = open((root / "locked").c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(fd, 0);
    int flags = 0;
    if (ioctl(fd, FS_IOC_GETFLAGS, &flags) != 0) {
        close(fd);
        GTEST_SKIP() << "file system without attribute flags";
    }
    // FS_IMMUTABLE_FL on the folder stops new names from being made in it, while the file inside
    // stays writable.
    const int locked = flags | FS_IMMUTABLE_FL;
    if (ioctl(fd, FS_IOC_SETFLAGS, &locked) != 0) {
        close(fd);
        GTEST_SKIP() << "cannot make a directory immutable here";
    }
    fs::current_path(root / "locked");
    SaveResult r = saveTextFile("T-MAIL.CTL", std::vector<std::string>{"new"}, "T-MAIL.~TL");
    // The flags are restored before the checks so TearDown can remove the tree.
    ioctl(fd, FS_IOC_SETFLAGS, &flags);
    close(fd);

    EXPECT_TRUE(r.saved);
    EXPECT_TRUE(r.inPlace);
    EXPECT_FALSE(r.backupMade);
    EXPECT_EQ(readBytes(p), "new");
    // The same inode and mode 0640 show the new bytes went into the existing file.
    EXPECT_EQ(inodeOf(p), inode);
    EXPECT_EQ(permsOf(p), fs::perms(0640));
    EXPECT_EQ(namesIn(root / "locked"), std::vector<std::string>{"T-MAIL.CTL"});
}

// A rename would leave the other names of the file with the old text.
TEST_F(DosFilesTest, AFileWithOtherHardLinksIsSavedInPlace) {
    fs::path p = file("fido/TNC.CTL", "old");
    // The second name lies in the scratch root, outside fido.
    fs::create_hard_link(p, root / "other.ctl");
    file("fido/TNC.~TL", "older");
    fs::current_path(root / "fido");

    SaveResult r = saveTextFile("TNC.CTL", std::vector<std::string>{"a", "b"}, "TNC.~TL");
    EXPECT_TRUE(r.saved);
    EXPECT_TRUE(r.inPlace);
    EXPECT_TRUE(r.backupMade) << "the folder takes a copy of the old text";
    EXPECT_EQ(readBytes(p), "a\r\nb");
    EXPECT_EQ(readBytes(root / "other.ctl"), "a\r\nb");
    // Both names still share one inode with a link count of 2, so the file was rewritten, not
    // replaced.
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
    // The same 6198-byte text meets the 1000-byte limit, but the hard link forces the in-place
    // path.
    const std::vector<std::string> lines(100, std::string(60, 'n'));

    rlimit saved;
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    small.rlim_cur = 1000;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    SaveResult r = saveTextFile("TNC.CTL", lines, "TNC.~TL");
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(r.saved);
    EXPECT_EQ(r.error, EFBIG);
    // Both names read "old text" again, and the backup keeps "older" because the save failed.
    EXPECT_EQ(readBytes(p), "old text");
    EXPECT_EQ(readBytes(root / "other.ctl"), "old text");
    EXPECT_EQ(readBytes(root / "fido/TNC.~TL"), "older");
}

// A user may write a file of someone else's that is shared with them, but cannot
// give a new file its owner: the file is written in place and stays theirs.
TEST_F(DosFilesTest, AFileWhoseOwnerCannotBeKeptIsSavedInPlace) {
    // Handing a file to another user needs root, so the test is skipped otherwise.
    if (geteuid() != 0) GTEST_SKIP() << "needs root to hand a file to another user";
    fs::path p = file("shared/TNC.CTL", "old");
    // A 0666 file in a 0777 folder may be written by the other user, and the 0755 root lets that
    // user reach it.
    fs::permissions(p, fs::perms(0666));
    fs::permissions(root / "shared", fs::perms(0777));
    fs::permissions(root, fs::perms(0755));
    const ino_t before = inodeOf(p);
    // Used as both the user and the group id of the child.
    const uid_t nobody = 65534;

    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Only the child becomes the other user; it reports through its exit status.
        if (setgid(nobody) != 0 || setuid(nobody) != 0) _exit(2);
        if (chdir((root / "shared").c_str()) != 0) _exit(3);
        const SaveResult r = saveTextFile("TNC.CTL", std::vector<std::string>{"new"});
        // _exit skips the exit handlers the forked copy inherited. Code 1 means the save failed or
        // was not in place; 2 and 3 mean the child could not set up.
        _exit(r.saved && r.inPlace ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(readBytes(p), "new");
    struct stat st;
    ASSERT_EQ(stat(p.c_str(), &st), 0);
    // Owner and group stay root, the mode stays 0666 and the inode is unchanged, so the file was
    // rewritten where it was.
    EXPECT_EQ(st.st_uid, 0u);
    EXPECT_EQ(st.st_gid, 0u);
    EXPECT_EQ(st.st_mode & 07777, 0666u);
    EXPECT_EQ(st.st_ino, before);
    EXPECT_EQ(namesIn(root / "shared"), std::vector<std::string>{"TNC.CTL"});
}

// ---- directory search ----------------------------------------------------------------

TEST(Wildcards, MatchAsDosDid) {
    // Per the table, an extension pattern such as "*.COM" must match the name's whole last part in
    // any case. "NAME.*" also takes a name without a dot, and "*." takes only such names.
    const TestCase<std::pair<std::string, std::string>, bool> cases[] = {
        {{"*.*", "README"}, true},
        {{"*.*", "a.b.c"}, true},
        {{"*.*", ".."}, true},
        {{"*", "x.y"}, true},
        {{"*.COM", "command.com"}, true},
        {{"*.COM", "command.com.bak"}, false},
        {{"*.com", "COMMAND.COM"}, true},
        {{"*.EXE", "setup.exe"}, true},
        {{"T?MAIL.CTL", "t-mail.ctl"}, true},
        {{"T?MAIL.CTL", "tmail.ctl"}, false},
        {{"NAME.*", "name"}, true},
        {{"NAME.*", "name.txt"}, true},
        {{"NAME.*", "names"}, false},
        {{"*.", "README"}, true},
        {{"*.", "read.me"}, false},
        {{"*.c?l", "x.ctl"}, true},
        {{"a*b*c", "aXbYbZc"}, true},
        {{"a*b*c", "aXbYbZ"}, false},
        {{"?", ""}, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(wildcardMatch(c.in.first, c.in.second), c.out)
            << c.in.first << " " << c.in.second;
}

// findFirst and findNext must go to the same DirectorySearch in that order. The loop ends at the
// first false, so no match or a missing folder gives an empty list.
std::vector<std::pair<std::string, int>> search(const std::string& pattern, uint8_t attribute) {
    std::vector<std::pair<std::string, int>> out;
    DirectorySearch s;
    FoundEntry e;
    for (bool ok = s.findFirst(pattern, attribute, e); ok; ok = s.findNext(e))
        out.emplace_back(e.name, e.attribute);
    return out;
}

TEST_F(DosFilesTest, DirectorySearchFindsAsDos) {
    // Mixed case, a dot-file, a dot-folder and a long name let the listings show that case is
    // kept, hidden names are dropped and nothing is shortened.
    for (const char* f : {"Command.com", "setup.EXE", "run.bat", "readme", ".hidden",
                          "very_long_filename.config", "UTIL/x.com"})
        file(f);
    dir("comms");
    dir(".git");
    using Found = std::vector<std::pair<std::string, int>>;

    // A root: no "." or "..", no dot-files, long names in full.
    EXPECT_EQ(search("D:\\*.*", kAttrDirectory), (Found{{"Command.com", 0},
                                                        {"UTIL", 16},
                                                        {"comms", 16},
                                                        {"readme", 0},
                                                        {"run.bat", 0},
                                                        {"setup.EXE", 0},
                                                        {"very_long_filename.config", 0}}));
    // Attribute 0 leaves out UTIL and comms, listing files only.
    EXPECT_EQ(search("D:\\*.*", 0), (Found{{"Command.com", 0},
                                           {"readme", 0},
                                           {"run.bat", 0},
                                           {"setup.EXE", 0},
                                           {"very_long_filename.config", 0}}));
    // A lower-case drive and a forward slash still reach D:, and the pattern's case does not
    // matter.
    EXPECT_EQ(search("d:/*.COM", kAttrDirectory), (Found{{"Command.com", 0}}));
    // Below a root, "." and ".." come first with attribute 16. "util" finds UTIL
    // case-insensitively.
    EXPECT_EQ(search("D:\\util\\*.*", kAttrDirectory),
              (Found{{".", 16}, {"..", 16}, {"x.com", 0}}));
    // No match and a missing folder both give an empty result, not an error.
    EXPECT_EQ(search("D:\\*.ZIP", kAttrDirectory), Found{});
    EXPECT_EQ(search("D:\\NOSUCH\\*.*", kAttrDirectory), Found{});

    // Seen from C:, the same folder is no root and has its "..".
    const Found fromC = search("C:" + root.string() + "/UTIL/*.*", kAttrDirectory);
    EXPECT_EQ(fromC, (Found{{".", 16}, {"..", 16}, {"x.com", 0}}));

    // A bare pattern is searched in the host working directory, here D:\UTIL.
    fs::current_path(root / "UTIL");
    EXPECT_EQ(search("*.COM", 0), (Found{{"x.com", 0}}));

    // Whether a file may be run, for the program chooser.
    fs::permissions(root / "run.bat", fs::perms(0755));
    // Only run.bat got execute bits. The folders listed beside it are not flagged, so executable
    // is set for files only.
    std::vector<std::string> runnable;
    DirectorySearch s;
    FoundEntry e;
    for (bool ok = s.findFirst("D:\\*.*", kAttrDirectory, e); ok; ok = s.findNext(e))
        if (e.executable) runnable.push_back(e.name);
    EXPECT_EQ(runnable, std::vector<std::string>{"run.bat"});
    // The check resolves through the drive map, so the unmapped Q: fails like the missing NOSUCH.
    EXPECT_TRUE(canReadDirectory("D:\\COMMS"));
    EXPECT_FALSE(canReadDirectory("D:\\NOSUCH"));
    EXPECT_FALSE(canReadDirectory("Q:\\"));
}

}  // namespace
