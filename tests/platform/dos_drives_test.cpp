#include <gtest/gtest.h>

#include <optional>

#include "dos_files_fixture.h"
#include "platform/ascii_case.h"
#include "test_case.h"

using namespace platform;

namespace {

// Host path relative to the scratch root; "" for no path at all.
const TestCase<std::string, std::string> kResolvedNames[] = {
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

TEST_F(DosFilesTest, ResolvesDosNamesToHostPaths) {
    file("fido/T-Mail.Ctl");
    file("fido/Nodelist/NODELIST.001");
    file("fido/Dup");
    file("fido/DUP");
    file("fido/dUp");
    fs::current_path(root / "fido");
    // Each name twice: as every file service looks it up, and with the folders'
    // names read once for many look-ups, as the gathering of the files does.
    for (const bool cached : {false, true}) {
        std::optional<FolderNameCache> folders;
        if (cached) folders.emplace();
        for (const auto& c : kResolvedNames) {
            const std::string want = c.out.empty() ? root.string() : (root / c.out).string();
            EXPECT_EQ(hostPath(c.in), want) << c.in << (cached ? " with a cache" : "");
        }
    }
}

// Many names in few folders: each folder is listed once, however many names are
// looked up in it; without a cache every name spelt in another letter case than the
// host's lists its folder again.
TEST_F(DosFilesTest, FolderNameCacheListsEachFolderOnce) {
    for (int i = 0; i < 10; ++i) {
        file("fido/nodelist/nodes" + std::to_string(i) + ".ctl");
        file("fido/part" + std::to_string(i) + ".ctl");
    }
    fs::current_path(root / "fido");
    FolderNameCache folders;
    for (int i = 0; i < 10; ++i) {
        const std::string n = std::to_string(i);
        EXPECT_EQ(hostPath("NODELIST\\NODES" + n + ".CTL"),
                  (root / ("fido/nodelist/nodes" + n + ".ctl")).string());
        EXPECT_EQ(hostPath("PART" + n + ".CTL"), (root / ("fido/part" + n + ".ctl")).string());
        EXPECT_EQ(hostPath("MISSING" + n + ".CTL"),
                  (root / ("fido/MISSING" + n + ".CTL")).string());
    }
    EXPECT_EQ(folders.foldersRead(), 2);  // fido and fido/nodelist
    {
        FolderNameCache inner;  // a second one leaves the look-ups to the first
        EXPECT_TRUE(fileExists("nodelist\\Nodes3.Ctl"));
        EXPECT_EQ(inner.foldersRead(), 0);
    }
    EXPECT_TRUE(fileExists("Part3.Ctl"));
    EXPECT_EQ(folders.foldersRead(), 2);
}

TEST_F(DosFilesTest, DriveLettersGoThroughTheMap) {
    file("fido/T-Mail.Ctl");
    std::string upperRoot;
    for (char ch : root.string()) upperRoot += ch == '/' ? '\\' : asciiUpper(ch);
    EXPECT_EQ(hostPath("C:" + upperRoot + "\\FIDO\\T-MAIL.CTL"),
              (root / "fido/T-Mail.Ctl").string());
    EXPECT_EQ(hostPath("Q:\\T-MAIL.CTL"), "");  // no drive Q:
    EXPECT_FALSE(fileExists("Q:\\T-MAIL.CTL"));
    EXPECT_EQ(driveRoot('d'), root.string());
    EXPECT_EQ(driveRoot('A'), "");
}

TEST_F(DosFilesTest, EnvironmentAddsAndReplacesDrives) {
    dir("fido");
    const std::string drives =
        "d=" + root.string() + ";E=" + (root / "fido").string() + "/;bad;=x;FF=/tmp";
    setenv("MORVANTE_DRIVES", drives.c_str(), 1);
    resetDriveMap();
    DriveMap want{{'C', "/"}, {'D', root.string()}, {'E', (root / "fido").string()}};
    EXPECT_EQ(driveMap(), want);

    setenv("MORVANTE_DRIVES", ("C=" + root.string()).c_str(), 1);
    resetDriveMap();
    EXPECT_EQ(driveMap(), (DriveMap{{'C', root.string()}}));
    unsetenv("MORVANTE_DRIVES");
    resetDriveMap();
    EXPECT_EQ(driveMap(), (DriveMap{{'C', "/"}}));
}

TEST_F(DosFilesTest, CurrentDriveAndDirectoryInDosForm) {
    dir("fido/nodelist");
    fs::current_path(root / "fido");
    EXPECT_EQ(currentDrive(), 'D');
    EXPECT_EQ(currentDirectory('D'), "D:\\FIDO");
    EXPECT_EQ(currentDirectory('c'), "C:\\");  // another drive: its root until changed
    EXPECT_EQ(currentDirectory('Q'), "");
    EXPECT_EQ(dosPathOfHost((root / "fido/nodelist").string()), "D:\\FIDO\\NODELIST");

    // Another drive keeps its own directory; the host's does not move.
    ASSERT_TRUE(changeDirectory("C:\\TMP"));
    EXPECT_EQ(currentDirectory('C'), "C:\\TMP");
    EXPECT_EQ(fs::current_path(), root / "fido");
    ASSERT_TRUE(changeDirectory("nodelist"));
    EXPECT_EQ(currentDirectory('D'), "D:\\FIDO\\NODELIST");
    EXPECT_EQ(fs::current_path(), root / "fido/nodelist");
    EXPECT_FALSE(changeDirectory("D:\\NOSUCH"));

    // The longest prefix picks the drive.
    setDriveMap({{'C', "/"}, {'D', root.string()}, {'E', (root / "fido").string()}});
    EXPECT_EQ(currentDrive(), 'E');
    EXPECT_EQ(currentDirectory('E'), "E:\\NODELIST");
    EXPECT_EQ(currentDirectory('D'), "D:\\");
}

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

TEST_F(DosFilesTest, ProgramDirectoryNamesTheExecutablesFolder) {
    const std::string dos = programDirectory();
    ASSERT_FALSE(dos.empty());
    EXPECT_EQ(dos.substr(0, 3), "C:\\");
    EXPECT_EQ(dos.back(), '\\');
    EXPECT_EQ(hostPath(dos), fs::canonical("/proc/self/exe").parent_path().string());
}

}  // namespace
