/*
 * Checks how the settings map onto a 285-byte file and travel between it and the globals: the
 * shell path in bytes 0-131, goldEdPath in 132-263, noBackups at 264, 17 colour slots at 265-281,
 * minSection as a low-byte-first 16-bit count at 282-283 and syncCommented at 284. readSettings
 * fills the globals from the current directory's file, or from the program folder's file when the
 * current directory has none, and writeSettings writes only when settingsChanged is set, to the
 * current directory's name, through a new file renamed into place. Tests cover short and long
 * files, bytes kept beyond a path's end, read-only files, symbolic links and every crash point of
 * a write.
 */
#include "app/settings_file.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <iterator>
#include <optional>

#include "app/start_directory.h"
#include "crash_file_system.h"
#include "doc/doc_globals.h"
#include "editor/editor_settings.h"
#include "file_bytes.h"
#include "headless_fixture.h"
#include "platform/dos_files.h"
#include "scratch_directory.h"
#include "screen/colour_scheme.h"

namespace app {

using editor::minSection;
using editor::syncCommented;

using doc::noBackups;

using screen::colourScheme;
using screen::defaultColourScheme;
using screen::halfColumns;
using screen::kColourSlots;
using screen::kSlotToolsText;

namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<uint8_t>;

// Reads the whole file as raw bytes so images compare byte for byte.
Bytes slurp(const fs::path& p) {
    const std::string bytes = readBytes(p);
    return Bytes(bytes.begin(), bytes.end());
}

void spit(const fs::path& p, const Bytes& bytes) {
    writeBytes(p, std::string(bytes.begin(), bytes.end()));
}

// The colours the program starts with, as the file must hold them.
const Bytes kDefaultColours(defaultColourScheme, defaultColourScheme + kColourSlots);

// A file image with every field given.
Bytes image(const std::string& shell, const std::string& golded, uint8_t backups, uint8_t colour0,
            int16_t section, uint8_t sync) {
    // Starting from all zeros leaves the unused bytes of each path field as NUL.
    Bytes b(kSettingsFileSize, 0);
    std::memcpy(b.data(), shell.data(), shell.size());
    std::memcpy(b.data() + 132, golded.data(), golded.size());
    b[264] = backups;
    std::copy(kDefaultColours.begin(), kDefaultColours.end(), b.begin() + 265);
    // Slot 0 is set after the default colours are copied, so the other 16 keep their defaults.
    b[265] = colour0;
    // Low byte first: 0x1234 is stored as 34h at 282 and 12h at 283.
    b[282] = static_cast<uint8_t>(section & 0xFF);
    b[283] = static_cast<uint8_t>((section >> 8) & 0xFF);
    b[284] = sync;
    return b;
}

// The mailer directory (the current one) and the program's folder, both on D:, on a
// headless machine for the boxes.
class SettingsFileTest : public HeadlessTest {
  protected:
    void SetUp() override {
        scratch_.emplace("settings");
        root = scratch_->path();
        fs::create_directories(root / "fido");
        fs::create_directories(root / "prog");
        // D maps to the scratch root and C to /, so both the mailer and program folders sit on D.
        platform::setDriveMap({{'C', "/"}, {'D', root.string()}});
        fs::current_path(root / "fido");
        startDirectory = "D:\\PROG\\";
        resetSettings();
    }
    void TearDown() override {
        // The scratch folder is removed first, and the drive map and settings are reset after it.
        scratch_.reset();
        platform::resetDriveMap();
        resetSettings();
        startDirectory.clear();
    }
    fs::path here() const { return root / "fido/MORVANTE.CFG"; }
    fs::path inProgramFolder() const { return root / "prog/MORVANTE.CFG"; }

    fs::path root;

  private:
    // An optional, so the folder is made in SetUp and removed at a chosen point in TearDown.
    std::optional<ScratchDirectory> scratch_;
};

TEST_F(SettingsFileTest, DefaultsAreWrittenByteForByte) {
    settingsChanged = 1;
    ASSERT_TRUE(writeSettings());
    // A successful write clears the change mark.
    EXPECT_EQ(settingsChanged, 0);
    const Bytes b = slurp(here());
    ASSERT_EQ(b.size(), 285u);
    // Both path fields are empty, so all 264 of their bytes are NUL.
    EXPECT_EQ(Bytes(b.begin(), b.begin() + 264), Bytes(264, 0));
    EXPECT_EQ(b[264], 0);
    EXPECT_EQ(Bytes(b.begin() + 265, b.begin() + 282), kDefaultColours);
    // The default minSection of 4 is stored as 04h 00h.
    EXPECT_EQ(b[282], 0x04);
    EXPECT_EQ(b[283], 0x00);
    EXPECT_EQ(b[284], 0x01);
}

TEST_F(SettingsFileTest, EveryFieldGoesOutAndComesBack) {
    std::strcpy(shellProgram, "C:\\BIN\\SH");
    std::strcpy(goldEdPath, "D:\\GOLDED\\");
    noBackups = 1;
    colourScheme[0] = 0x9F;
    colourScheme[16] = 0x07;
    minSection = 0x1234;
    syncCommented = 0;
    settingsChanged = 1;
    ASSERT_TRUE(writeSettings());
    Bytes want = image("C:\\BIN\\SH", "D:\\GOLDED\\", 1, 0x9F, 0x1234, 0);
    // Colour slot 16 lands at 265 + 16 = 281.
    want[281] = 0x07;
    EXPECT_EQ(slurp(here()), want);

    resetSettings();
    ASSERT_TRUE(readSettings());
    EXPECT_STREQ(shellProgram, "C:\\BIN\\SH");
    EXPECT_STREQ(goldEdPath, "D:\\GOLDED\\");
    EXPECT_EQ(noBackups, 1);
    EXPECT_EQ(colourScheme[0], 0x9F);
    EXPECT_EQ(colourScheme[16], 0x07);
    EXPECT_EQ(minSection, 0x1234);
    EXPECT_EQ(syncCommented, 0);

    // A negative count, low byte first.
    minSection = -2;
    settingsChanged = 1;
    ASSERT_TRUE(writeSettings());
    const Bytes b = slurp(here());
    EXPECT_EQ(b[282], 0xFE);
    EXPECT_EQ(b[283], 0xFF);
}

TEST_F(SettingsFileTest, AShortFileFillsOnlyTheFieldsItReaches) {
    // 100 bytes reach only into the shell field, so the shell path takes all 100 characters and
    // every later field keeps its default.
    Bytes b(100, 'x');
    b[0] = 'Q';
    spit(here(), b);
    minSection = 4;
    ASSERT_TRUE(readSettings());
    EXPECT_EQ(std::string(shellProgram), "Q" + std::string(99, 'x'));
    // No program by that name exists, so the path is kept but not counted as set.
    EXPECT_EQ(shellProgramSet, 0);
    EXPECT_STREQ(goldEdPath, "");
    EXPECT_EQ(noBackups, 0);
    EXPECT_EQ(Bytes(colourScheme, colourScheme + 17), kDefaultColours);
    EXPECT_EQ(minSection, 4);
    EXPECT_EQ(syncCommented, 1);

    // Half of minSection: the low byte from the file, the high one kept.
    Bytes c = image("", "", 0, 0x13, 0x0107, 1);
    c.resize(283);
    spit(here(), c);
    resetSettings();
    minSection = 0x0204;
    ASSERT_TRUE(readSettings());
    EXPECT_EQ(minSection, 0x0207);
}

TEST_F(SettingsFileTest, ALongerOldFileKeepsItsTail) {
    // 285 bytes of settings plus a 6-byte tail: the tail, NUL and FFh included, comes back
    // unchanged after a rewrite.
    Bytes old = image("OLD", "", 0, 0x13, 4, 1);
    const Bytes tail = {'T', 'A', 'I', 'L', 0, 0xFF};
    old.insert(old.end(), tail.begin(), tail.end());
    spit(here(), old);
    ASSERT_TRUE(readSettings());
    std::strcpy(shellProgram, "NEW");
    settingsChanged = 1;
    ASSERT_TRUE(writeSettings());
    Bytes want = image("NEW", "", 0, 0x13, 4, 1);
    want.insert(want.end(), tail.begin(), tail.end());
    EXPECT_EQ(slurp(here()), want);

    // And a short one grows to the whole image.
    spit(here(), Bytes(10, 0));
    settingsChanged = 1;
    ASSERT_TRUE(writeSettings());
    EXPECT_EQ(slurp(here()).size(), 285u);
}

// Only the program folder's file exists, so it is read; the write then creates the current
// directory's file and leaves the program folder's untouched.
TEST_F(SettingsFileTest, TheProgramFoldersFileIsReadButNeverWritten) {
    const Bytes theirs = image("", "C:\\GOLDED\\", 1, 0x13, 7, 0);
    spit(inProgramFolder(), theirs);
    ASSERT_TRUE(readSettings());
    EXPECT_EQ(minSection, 7);
    EXPECT_EQ(noBackups, 1);
    EXPECT_STREQ(goldEdPath, "C:\\GOLDED\\");

    minSection = 9;
    settingsChanged = 1;
    ASSERT_TRUE(writeSettings());
    EXPECT_EQ(slurp(inProgramFolder()), theirs);
    EXPECT_EQ(slurp(here()), image("", "C:\\GOLDED\\", 1, 0x13, 9, 0));

    // From now on the current directory's file wins.
    resetSettings();
    ASSERT_TRUE(readSettings());
    EXPECT_EQ(minSection, 9);
}

TEST_F(SettingsFileTest, NoFileAndNoChangeCreatesNothing) {
    EXPECT_FALSE(readSettings());
    EXPECT_EQ(minSection, 4);
    EXPECT_EQ(syncCommented, 1);
    EXPECT_EQ(noBackups, 0);
    EXPECT_EQ(Bytes(colourScheme, colourScheme + 17), kDefaultColours);

    syncCommented = 0;  // the editor's toggle alone does not mark a change
    // With settingsChanged still 0 no file is created and writeSettings returns false.
    EXPECT_FALSE(writeSettings());
    EXPECT_FALSE(fs::exists(here()));
    EXPECT_FALSE(fs::exists(inProgramFolder()));
}

TEST_F(SettingsFileTest, AReadOnlyFileIsNeitherReadNorWritten) {
    const Bytes ro = image("", "", 1, 0x13, 9, 0);
    spit(here(), ro);
    // Mode 0444: the file can be read by the test, yet readSettings refuses it and the defaults
    // stay.
    fs::permissions(here(), fs::perms(0444));
    // Not even the program folder's file stands in for it.
    spit(inProgramFolder(), image("", "", 1, 0x13, 6, 0));

    EXPECT_FALSE(readSettings());
    EXPECT_EQ(minSection, 4);
    EXPECT_EQ(noBackups, 0);

    settingsChanged = 1;
    EXPECT_FALSE(writeSettings());
    // The mark is cleared even though the write failed.
    EXPECT_EQ(settingsChanged, 0);  // not tried again
    EXPECT_EQ(slurp(here()), ro);
}

TEST_F(SettingsFileTest, AShellProgramCountsOnlyWhileItExists) {
    const fs::path shell = root / "prog/SHELL.SH";
    std::ofstream(shell) << "#!/bin/sh\n";
    // D:\PROG\SHELL.SH resolves through the D mapping to root/prog/SHELL.SH, the file just made.
    spit(here(), image("D:\\PROG\\SHELL.SH", "", 0, 0x13, 4, 1));
    ASSERT_TRUE(readSettings());
    EXPECT_EQ(shellProgramSet, 1);

    fs::remove(shell);
    ASSERT_TRUE(readSettings());
    // Once the program is gone the path is still read, but shellProgramSet drops to 0.
    EXPECT_STREQ(shellProgram, "D:\\PROG\\SHELL.SH");
    EXPECT_EQ(shellProgramSet, 0);
}

// A field that fills all 132 bytes has no NUL of its own; the program must not run
// past it.
TEST_F(SettingsFileTest, AnUnterminatedPathIsCutToTheField) {
    // No byte is NUL, so each path is cut to 131 characters to leave room for its end marker, and
    // noBackups takes the 'p' at byte 264.
    Bytes b(kSettingsFileSize, 'p');
    spit(here(), b);
    ASSERT_TRUE(readSettings());
    EXPECT_EQ(std::strlen(shellProgram), 131u);
    EXPECT_EQ(std::strlen(goldEdPath), 131u);
    EXPECT_EQ(noBackups, 'p');
}

// Bytes after a path's end marker are the file's own (an older, longer path, or
// what another program left there): reading and writing back keeps every one.
TEST_F(SettingsFileTest, BytesAfterAPathsEndAreKeptByteForByte) {
    Bytes old = image("C:\\BIN\\SH.EXE", "C:\\GOLDED\\", 1, 0x1E, 6, 0);
    // After each path's NUL and a few zero bytes, the rest of both fields is filled with letters
    // that a rewrite must keep.
    for (size_t i = 20; i < 132; ++i) old[i] = static_cast<uint8_t>('a' + i % 26);
    for (size_t i = 132 + 20; i < 264; ++i) old[i] = static_cast<uint8_t>('A' + i % 26);
    spit(here(), old);
    ASSERT_TRUE(readSettings());
    EXPECT_STREQ(shellProgram, "C:\\BIN\\SH.EXE");
    EXPECT_STREQ(goldEdPath, "C:\\GOLDED\\");
    settingsChanged = 1;
    ASSERT_TRUE(writeSettings());
    EXPECT_EQ(slurp(here()), old);
}

// The settings go to a new file renamed into place: a write that fails half-way
// leaves the old file whole. The file keeps its permission bits.
TEST_F(SettingsFileTest, TheFileIsANewOneRenamedIntoPlace) {
    spit(here(), image("OLD", "", 0, 0x13, 4, 1));
    fs::permissions(here(), fs::perms(0640));
    // Returns 0 when stat fails, so a missing file never matches a real inode.
    const auto inode = [](const fs::path& p) {
        struct stat st;
        return stat(p.c_str(), &st) == 0 ? st.st_ino : 0;
    };
    const ino_t before = inode(here());
    std::strcpy(shellProgram, "NEW");
    settingsChanged = 1;
    ASSERT_TRUE(writeSettings());
    // A different inode shows the file was replaced by a new one, not overwritten in place.
    EXPECT_NE(inode(here()), before);
    EXPECT_EQ(slurp(here()), image("NEW", "", 0, 0x13, 4, 1));
    EXPECT_EQ(slurp(here()).size(), 285u);
    EXPECT_EQ(fs::status(here()).permissions(), fs::perms(0640));
    // Only the settings file is left in the folder, with no temporary file beside it.
    EXPECT_EQ(std::distance(fs::directory_iterator(root / "fido"), fs::directory_iterator()), 1);
}

// MORVANTE.CFG as a symbolic link: what it leads to, and the box shown when the
// settings are not written through it.
struct LinkCase {
    const char* what;
    // Builds whatever the link should point to: a file, a folder or nothing.
    std::function<void(const fs::path& target)> make;  // the link is made to target
    const char* box;                                   // null: written through
    bool linkOfAnother = false;                        // the link itself is another user's
};

TEST_F(SettingsFileTest, ALinkIsWrittenThroughOnlyToTheUsersOwnFile) {
    const LinkCase cases[] = {
        {"the user's own file", [](const fs::path& t) { spit(t, Bytes(10, 'o')); }, nullptr},
        {"nothing", [](const fs::path&) {},
         " Settings not written: MORVANTE.CFG links to a missing file "},
        {"a folder", [](const fs::path& t) { fs::create_directory(t); },
         " Settings not written: MORVANTE.CFG links to something not a file "},
        {"another user's file",
         [](const fs::path& t) {
             spit(t, Bytes(10, 'o'));
             // Giving the file to another user needs root; without it the case is skipped.
             if (chown(t.c_str(), 65534, 65534) != 0) GTEST_SKIP() << "needs root";
         },
         " Settings not written: MORVANTE.CFG links to another user's file "},
        {"the user's own file, by another user's link",
         [](const fs::path& t) { spit(t, Bytes(10, 'o')); },
         " Settings not written: MORVANTE.CFG is a link of another user's ", true},
    };
    // The target lies outside the current folder, so the folder count below sees only the link.
    const fs::path target = root / "elsewhere" / "settings";
    for (const LinkCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts with an empty target folder and no link.
        fs::remove_all(root / "elsewhere");
        fs::create_directories(root / "elsewhere");
        fs::remove(here());
        c.make(target);
        fs::create_symlink(target, here());
        if (c.linkOfAnother && lchown(here().c_str(), 65534, 65534) != 0)
            GTEST_SKIP() << "needs root";
        // The target's bytes are taken before the write, so a refused write can be shown to leave
        // them alone.
        const bool wasFile = fs::is_regular_file(target);
        const Bytes before = wasFile ? slurp(target) : Bytes{};
        minSection = 9;
        settingsChanged = 1;
        const std::string text = c.box ? c.box : "";
        // Centres the box text; for halfColumns of 40 and a 60-character text, left is 40 - 30 - 1
        // = 9.
        const int left = halfColumns - static_cast<int>(text.size()) / 2 - 1;
        if (c.box) {
            m().step([&] {
                EXPECT_EQ(HeadlessTest::row(10, left, static_cast<int>(text.size())), text);
                EXPECT_EQ(attrAt(left, 10), colourScheme[kSlotToolsText]);
            });
            // One key is queued to close the box; scriptEmpty below shows writeSettings used it.
            m().key(0x1C0D);
        }
        // True only when the settings were written through the link.
        EXPECT_EQ(writeSettings(), !c.box);
        EXPECT_TRUE(m().scriptEmpty());
        // Whether written or refused, the change mark is cleared.
        EXPECT_EQ(settingsChanged, 0);
        EXPECT_TRUE(fs::is_symlink(here())) << "the link stays a link";
        if (!c.box) {
            // Written through, the target's 10 bytes are replaced by the full 285-byte image with
            // minSection 9.
            EXPECT_EQ(slurp(target), image("", "", 0, kDefaultColours[0], 9, 1));
        } else if (wasFile) {
            EXPECT_EQ(slurp(target), before);
        } else {
            // A missing target stays missing, and a folder stays an empty folder.
            EXPECT_EQ(fs::exists(target), fs::is_directory(target));
            if (fs::is_directory(target)) {
                EXPECT_TRUE(fs::is_empty(target));
            }
        }
        // The current folder holds only the link, with no temporary file left behind.
        EXPECT_EQ(std::distance(fs::directory_iterator(root / "fido"), fs::directory_iterator()),
                  1);
        EXPECT_EQ(
            std::distance(fs::directory_iterator(root / "elsewhere"), fs::directory_iterator()),
            fs::exists(target) ? 1 : 0);
    }
}

// Every state a crash (a power cut) can leave the disk in while the settings are
// written holds the old settings or the new, whole.
TEST_F(SettingsFileTest, EveryCrashOfAWriteLeavesTheOldSettingsOrTheNew) {
    const Bytes old = image("C:\\OLD", "", 0, 0x1F, 4, 1);
    spit(here(), old);
    const std::string oldBytes(old.begin(), old.end());
    // Records the file-system calls made under the scratch root between start and stop.
    crash::CrashRecorder disk({root.string()});
    std::strcpy(shellProgram, "C:\\NEW\\SHELL");
    settingsChanged = 1;
    disk.start();
    ASSERT_TRUE(writeSettings());
    disk.stop();
    const std::string now = readBytes(here());
    ASSERT_NE(now, oldBytes);
    // The replayed record must end in the same bytes as the real disk, or crash states built from
    // it would be incomplete.
    ASSERT_EQ(disk.after().file(here().string())->bytes, now) << "the record misses calls";
    // Each disk state a crash could leave is checked; an empty string means the file there holds
    // the old settings or the new ones in full.
    const crash::Tally tally = disk.forEveryCrash([&](const crash::Disk& state, size_t) {
        const crash::Node* file = state.file(here().string());
        if (file && (file->bytes == now || file->bytes == oldBytes)) return std::string();
        return std::string("the settings file holds neither the old settings nor the new");
    });
    std::cout << "[ crashes  ] the settings file: " << tally.calls << " calls, " << tally.states
              << " states, " << tally.distinct << " unlike\n";
    for (const std::string& failure : tally.failures) ADD_FAILURE() << failure;
}

}  // namespace

}  // namespace app
