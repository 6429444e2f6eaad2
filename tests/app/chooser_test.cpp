#include "app/chooser.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "platform/dos_files.h"
#include "platform/headless_backend.h"
#include "platform/key_words.h"
#include "scratch_directory.h"
#include "screen/key_reader.h"
#include "screen/screen_model.h"
#include "test_support.h"
#include "widgets/help_context.h"
#include "widgets/key_help_line.h"

namespace app {

using widgets::helpContext;
using widgets::kHelpFileChooser;
using widgets::refreshKeyHelp;

using screen::initScreen;
using screen::presentScreen;
using screen::resetKeyReader;

namespace fs = std::filesystem;

namespace {

// 9 entries and 5 drives in C:\ make a window of rows 2-16 (1-based): the list
// has 13 rows, and the typed text goes on the bottom frame, screen row 15.
constexpr int kSearchRow = 15;
using keys::kBackspace, keys::kDown, keys::kEnd, keys::kEnter, keys::kEsc;

// Colours as the callers pass them: Menu Border, Title, Normal, Selected.
std::optional<std::string> choose(const char* pattern) {
    return chooseFile(pattern, 0x71, 0x1F, 0x70, 0x1E);
}

// C: and D: are scratch folders, E: is mapped to a folder that is not there; the
// chooser starts in C:\ on a headless 80 x 25 screen.
class ChooserTest : public ::testing::Test {
  protected:
    void SetUp() override {
        scratch_.emplace("chooser");
        root = scratch_->path();
        for (const char* d : {"c/COMMS", "c/util/dos", "c/.git", "d"})
            fs::create_directories(root / d);
        for (const char* f :
             {"c/command.com", "c/Readme.TXT", "c/run.bat", "c/SETUP.EXE", "c/notes",
              "c/a_very_long_filename.conf", "c/.profile", "c/util/x.com", "d/Golded.Cfg"})
            std::ofstream(root / f) << "x";
        std::ofstream(root / "c/tool") << "#!/bin/sh\n";
        fs::permissions(root / "c/tool", fs::perms(0755));
        platform::setDriveMap({{'C', (root / "c").string()},
                               {'D', (root / "d").string()},
                               {'E', (root / "gone").string()}});
        fs::current_path(root / "c");

        platform::setBackend(&screen);
        initScreen();
        resetKeyReader();
        resetChooser();
    }
    void TearDown() override {
        scratch_.reset();
        platform::resetDriveMap();
        resetChooser();
    }

    // The names of the records in use.
    static std::vector<std::string> listed() {
        std::vector<std::string> out;
        for (int i = 0; i < chooser().count; ++i) out.emplace_back(chooser().entries[i].name);
        return out;
    }
    // The 14 cells of list row r (0-based) as the user sees them: the list starts
    // at screen row 2, column 33, for a directory name of up to 10 characters.
    std::string row(int r) const { return cells(2 + r, 33, 14); }
    // A stretch of the presented screen as text.
    std::string cells(int r, int column, int n) const {
        std::string line = cellsText(screen.shown.data(), 80, column, r, column + n - 1, r);
        line.pop_back();
        return line;
    }
    std::string line(int r) const { return cells(r, 0, 80); }
    uint8_t rowAttribute(int r) const { return screen.shown[((2 + r) * 80 + 33) * 2 + 1]; }
    // The row the bar is on, or -1.
    int barRow() const {
        for (int r = 0; r < 22; ++r)
            if (rowAttribute(r) == 0x1E) return r;
        return -1;
    }

    fs::path root;
    platform::HeadlessBackend screen{25};

  private:
    std::optional<ScratchDirectory> scratch_;
};

using Names = std::vector<std::string>;

TEST_F(ChooserTest, ListsSortedWithDirectoriesUpperAndFilesLower) {
    chooser().readDirectory("C:\\", "*.*");
    // No "." or ".." in a root, no dot-files; a long name cut in its record.
    EXPECT_EQ(listed(), (Names{"COMMS", "UTIL", "a_very_long~", "command.com", "notes",
                               "readme.txt", "run.bat", "setup.exe", "tool"}));
    EXPECT_EQ(chooser().entries[0].attribute, 16);
    EXPECT_EQ(chooser().entries[3].attribute, 0);
    EXPECT_EQ(chooser().longNames[2], "a_very_long_filename.conf");
    EXPECT_EQ(chooser().longNames[3], "");

    chooser().readDirectory("C:\\UTIL\\", "*.*");
    EXPECT_EQ(listed(), (Names{".", "..", "DOS", "x.com"}));

    chooser().readDirectory("c:\\", "*.COM");
    EXPECT_EQ(listed(), Names{"command.com"});

    chooser().readDirectory("C:\\NOSUCH\\", "*.COM");  // a directory that cannot be read
    EXPECT_EQ(chooser().count, 0);
}

TEST_F(ChooserTest, ProgramFilesAreSubdirectoriesAndPrograms) {
    chooser().readDirectory("C:\\", kProgramFiles);
    // Executable files count as programs as well as .COM, .EXE and .BAT.
    EXPECT_EQ(listed(), (Names{"COMMS", "UTIL", "command.com", "run.bat", "setup.exe", "tool"}));

    screen.key(kEsc);
    EXPECT_EQ(choose(kProgramFiles), std::nullopt);
    EXPECT_EQ(listed(), (Names{"COMMS", "UTIL", "command.com", "run.bat", "setup.exe", "tool",
                               "[ A: ]", "[ B: ]", "[ C: ]", "[ D: ]", "[ E: ]"}));
    EXPECT_EQ(chooser().entries[chooser().count - 1].attribute, 255);
}

TEST_F(ChooserTest, ShowsTheDirectoryAndItsEntries) {
    screen.step([&] {
        EXPECT_NE(line(1).find("C:\\"), std::string::npos) << line(1);
        EXPECT_EQ(row(0), " COMMS        ");
        EXPECT_EQ(row(2), " a_very_long~ ");
        EXPECT_EQ(row(3), " command.com  ");
        EXPECT_EQ(barRow(), 0);
    });
    screen.key(kEsc);
    EXPECT_EQ(choose("*.*"), std::nullopt);
    presentScreen();
    EXPECT_EQ(row(0), std::string(14, ' '));  // window closed
}

TEST_F(ChooserTest, TypeAheadFindsTheFirstNameWithThePrefix) {
    screen.text("co");  // COMMS comes before command.com
    screen.step([&] {
        EXPECT_EQ(barRow(), 0);
        EXPECT_EQ(chooser().searchLength, 2);
    });
    screen.text("m");
    screen.step([&] { EXPECT_EQ(row(barRow()), " COMMS        "); });
    screen.text("m");  // "comm": still COMMS
    screen.text("a");  // "comma": command.com
    screen.step([&] {
        EXPECT_EQ(row(barRow()), " command.com  ");
        // The typed text stands on the row below the list.
        EXPECT_EQ(cells(kSearchRow, 33, 14), "comma         ");
    });
    screen.key(kEnter);
    EXPECT_EQ(choose("*.*"), "C:\\command.com");
    EXPECT_EQ(chooser().searchLength, 0);  // Enter clears it
    EXPECT_STREQ(chooser().search, "              ");
}

TEST_F(ChooserTest, TypedTextStopsAtFourteenAndBackspaceOnNothingDoesNothing) {
    screen.key(kBackspace);
    screen.step([&] {
        EXPECT_EQ(chooser().searchLength, 0);
        EXPECT_EQ(barRow(), 0);
        // Nothing written over the bottom frame.
        EXPECT_EQ(screen.shown[(kSearchRow * 80 + 33) * 2], 0xCD);
    });
    screen.text("r");  // readme.txt
    screen.key(kBackspace);
    screen.step([&] {
        EXPECT_EQ(chooser().searchLength, 0);
        EXPECT_EQ(row(barRow()), " readme.txt   ");  // the bar stays where the search put it
    });
    screen.text("zzzzzzzzzzzzzzq");  // fifteen characters
    screen.step([&] {
        EXPECT_EQ(chooser().searchLength, 14);
        EXPECT_STREQ(chooser().search, "zzzzzzzzzzzzzz");
    });
    screen.key(kEsc);
    EXPECT_EQ(choose("*.*"), std::nullopt);
    // Kept for the next use of the chooser.
    EXPECT_EQ(chooser().searchLength, 14);
}

TEST_F(ChooserTest, ALongNameIsFoundAndChosenWhole) {
    screen.text("a_very_long_f");  // beyond the 11 characters the row shows
    screen.step([&] { EXPECT_EQ(row(barRow()), " a_very_long~ "); });
    screen.key(kEnter);
    EXPECT_EQ(choose("*.*"), "C:\\a_very_long_filename.conf");
}

TEST_F(ChooserTest, WalksIntoADirectoryAndBackUp) {
    screen.text("u");
    screen.key(kEnter);  // UTIL
    screen.step([&] {
        EXPECT_STREQ(chooser().directory, "C:\\UTIL\\");
        EXPECT_NE(line(1).find("C:\\UTIL\\"), std::string::npos);
        EXPECT_EQ(row(0), " .            ");
        EXPECT_EQ(row(1), " ..           ");
    });
    screen.key(kEnter);  // "." lists the same directory again
    screen.step([&] { EXPECT_STREQ(chooser().directory, "C:\\UTIL\\"); });
    screen.key(kDown);
    screen.key(kEnter);  // ".."
    screen.step([&] { EXPECT_STREQ(chooser().directory, "C:\\"); });
    screen.text("ut");
    screen.key(kEnter);
    screen.text("x");
    screen.key(kEnter);
    EXPECT_EQ(choose("*.*"), "C:\\UTIL\\x.com");
}

TEST_F(ChooserTest, AnotherDriveIsEnteredAndTheProgramsDriveStays) {
    screen.key(kEnd);  // [ E: ]
    screen.key(keys::kUp);
    screen.key(kEnter);  // [ D: ]
    screen.step([&] {
        EXPECT_STREQ(chooser().directory, "D:\\");
        EXPECT_EQ(row(0), " golded.cfg   ");
    });
    screen.key(kEnter);
    EXPECT_EQ(choose("*.*"), "D:\\golded.cfg");
    EXPECT_EQ(platform::currentDrive(), 'C');
    EXPECT_EQ(fs::current_path(), root / "c");
}

TEST_F(ChooserTest, ADriveThatCannotBeReadShowsTheMessageAndStays) {
    screen.key(kEnd);
    screen.key(kEnter);  // [ E: ], mapped to a folder that is not there
    screen.step([&] {
        EXPECT_NE(line(10).find(" Not Read Drive E: "), std::string::npos) << line(10);
        EXPECT_EQ(screen.shown[(10 * 80 + 31) * 2 + 1], 0x4E);  // yellow on red
    });
    screen.key(kEnter);  // any key
    screen.step([&] {
        EXPECT_STREQ(chooser().directory, "C:\\");
        EXPECT_EQ(line(10).find("Not Read"), std::string::npos);
    });
    screen.key(keys::kHome);
    screen.text("[");  // not a search key: nothing moves
    screen.key(kEnd);
    for (int i = 0; i < 4; ++i) screen.key(keys::kUp);
    screen.key(kEnter);  // [ A: ]: nothing mapped
    screen.step([&] { EXPECT_NE(line(10).find(" Not Read Drive A: "), std::string::npos); });
    screen.key(kEsc);
    screen.key(kEsc);
    EXPECT_EQ(choose("*.*"), std::nullopt);
}

TEST_F(ChooserTest, AFullDirectoryKeepsTheDriveEntries) {
    for (int i = 0; i < 520; ++i) std::ofstream(root / "d" / ("f" + std::to_string(1000 + i)));
    screen.key(kEnd);
    screen.key(keys::kUp);
    screen.key(kEnter);  // [ D: ]
    screen.step([&] {
        EXPECT_EQ(chooser().count, 500);
        EXPECT_STREQ(chooser().entries[494].name, "f1494");  // the last names are dropped
        EXPECT_STREQ(chooser().entries[495].name, "[ A: ]");
        EXPECT_STREQ(chooser().entries[499].name, "[ E: ]");
    });
    screen.key(kEsc);
    EXPECT_EQ(choose("*.*"), std::nullopt);
}

}  // namespace

// On a terminal of 24 rows a long list takes screenRows - 4 rows: the window ends on
// row 22 (1-based), its shadow on row 23, and the key-help line stays whole below.
TEST_F(ChooserTest, LongListOnA24RowScreen) {
    for (int i = 10; i < 40; ++i) std::ofstream(root / ("c/f" + std::to_string(i) + ".txt")) << "x";
    platform::HeadlessBackend shortScreen{24};
    platform::setBackend(&shortScreen);
    initScreen();
    resetKeyReader();
    helpContext = kHelpFileChooser;
    refreshKeyHelp();
    std::string text, colours;
    shortScreen.step([&] {
        text = cellsText(shortScreen.shown.data(), 80, 0, 0, 79, 23);
        // Rows 20-23 (0-based): window (w), list (n, bar b), shadow (s), blank (.),
        // and the key-help line in Bottom String (n, 70h).
        for (int r = 20; r < 24; ++r) {
            for (int c = 0; c < 80; ++c) {
                const uint8_t a = shortScreen.shown[(r * 80 + c) * 2 + 1];
                colours += a == 0x71   ? 'w'
                           : a == 0x70 ? 'n'
                           : a == 0x1E ? 'b'
                           : a == 0x08 ? 's'
                           : a == 0x07 ? '.'
                                       : '?';
            }
            colours += '\n';
        }
    });
    shortScreen.key(kEsc);
    EXPECT_EQ(choose("*.*"), std::nullopt);
    platform::setBackend(&screen);  // the short screen ends with this test
    EXPECT_EQ(text,
              "                                                                                \n"
              "                                ╔══════C:\\═════╗                                \n"
              "                                ║ COMMS        ║                                \n"
              "                                ║ UTIL         ║                                \n"
              "                                ║ a_very_long~ ║                                \n"
              "                                ║ command.com  ║                                \n"
              "                                ║ f10.txt      ║                                \n"
              "                                ║ f11.txt      ║                                \n"
              "                                ║ f12.txt      ║                                \n"
              "                                ║ f13.txt      ║                                \n"
              "                                ║ f14.txt      ║                                \n"
              "                                ║ f15.txt      ║                                \n"
              "                                ║ f16.txt      ║                                \n"
              "                                ║ f17.txt      ║                                \n"
              "                                ║ f18.txt      ║                                \n"
              "                                ║ f19.txt      ║                                \n"
              "                                ║ f20.txt      ║                                \n"
              "                                ║ f21.txt      ║                                \n"
              "                                ║ f22.txt      ║                                \n"
              "                                ║ f23.txt      ║                                \n"
              "                                ║ f24.txt      ║                                \n"
              "                                ╚══════════════╝                                \n"
              "                                                                                \n"
              " F1-Help                                                             Alt-X-Exit \n");
    EXPECT_EQ(colours,
              "................................wnnnnnnnnnnnnnnwss..............................\n"
              "................................wwwwwwwwwwwwwwwwss..............................\n"
              "..................................ssssssssssssssss..............................\n"
              "nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn\n");
}

}  // namespace app
