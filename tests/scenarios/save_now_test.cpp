// F2 in the editor: the file written at once by the rules of the end, the note on
// the bottom row, the end asking only about files changed since, the exit status.
#include <sys/stat.h>

#include "scenario.h"

using doc::fileTable;
using editor::editorSession;

using screen::screenRows;

namespace {

using namespace keys;

constexpr uint16_t kCtrlZ = 0x2C1A;  // the BIOS word of Ctrl-Z

// A T-MAIL.CTL without sections, so that Enter in the pick list opens its lines.
const std::vector<std::string> kLines = {"Address 2:5020/9999.1", "SysOp Test Point", "Port 1"};

class SaveNow : public Scenario {
  protected:
    SaveNow() { writeLines("T-MAIL.CTL", kLines); }
    static std::string bottomRow() { return text(screenRows - 1); }
    static std::string mark() { return text(screenRows - 2, 74, 3); }
    std::string journals() const {
        std::string names;
        const auto folder = scratch_.path() / "state" / "morvante";
        if (!std::filesystem::exists(folder)) return names;
        for (const auto& e : std::filesystem::directory_iterator(folder))
            if (e.path().extension() == ".journal") names += e.path().filename().string() + " ";
        return names;
    }
};

TEST_F(SaveNow, F2WritesTheFileWithABackupAndTheEndDoesNotAskAgain) {
    const std::string before = readFile("T-MAIL.CTL");
    key(kEnter);
    key(kSpace);  // the first line commented out
    check([this] {
        EXPECT_EQ(mark(), "[*]");
        fileTable[0]->syncJournal();
        EXPECT_NE(journals(), "");
    });
    key(kF2);
    check([this, before] {
        EXPECT_EQ(readFile("T-MAIL.CTL"), joined({";" + kLines[0], kLines[1], kLines[2]}));
        EXPECT_EQ(readFile("T-MAIL.~TL"), before);
        EXPECT_EQ(bottomRow(), " T-MAIL.CTL saved; the old text is in T-MAIL.~TL");
        EXPECT_EQ(mark(), "[ ]");
        EXPECT_EQ(journals(), "");
    });
    key(kDown);  // the next key: the keys are back on the bottom row
    check([] { EXPECT_EQ(bottomRow().substr(0, 15), " F1-Help F3-New"); });
    key(kAltX);  // nothing changed since: no question
    EXPECT_EQ(run(), 1);
}

TEST_F(SaveNow, AChangeAfterF2IsAskedForAndUndoBackToTheSavedTextIsNoChange) {
    key(kEnter);
    key(kSpace);
    key(kF2);
    key(kDown);
    key(kSpace);  // the second line commented out after the save
    check([] { EXPECT_EQ(mark(), "[*]"); });
    key(kCtrlZ);  // back to the text written: unchanged
    check([] { EXPECT_EQ(mark(), "[ ]"); });
    key(kCtrlZ);  // before the save: changed against the disk
    check([] { EXPECT_EQ(mark(), "[*]"); });
    key(kAltX);
    check([] { EXPECT_TRUE(onScreen(" Save file T-MAIL.CTL ? (Y or N) ")); });
    type("Y");
    EXPECT_EQ(run(), 1);
    EXPECT_EQ(readFile("T-MAIL.CTL"), joined(kLines));
    // The backup is the text the F2 wrote, the one the last save replaced.
    EXPECT_EQ(readFile("T-MAIL.~TL"), joined({";" + kLines[0], kLines[1], kLines[2]}));
}

TEST_F(SaveNow, WithoutChangesOrWithTheCharacterNothingIsWritten) {
    const std::string before = readFile("T-MAIL.CTL");
    key(kEnter);
    key(kF2);
    check([] { EXPECT_EQ(bottomRow(), " T-MAIL.CTL has no changes to save"); });
    key(kSpace);
    type("<");  // the character whose code is F2's scan code
    check([this, before] {
        EXPECT_EQ(readFile("T-MAIL.CTL"), before);
        EXPECT_EQ(mark(), "[*]");
    });
    key(kAltX);
    type("N");
    EXPECT_EQ(run({"/N"}), 0);
    EXPECT_EQ(readFile("T-MAIL.CTL"), before);
    EXPECT_FALSE(exists("T-MAIL.~TL"));
}

TEST_F(SaveNow, AFailedF2KeepsTheEditsAndTheEndOffersTheFileAgain) {
    key(kEnter);
    key(kSpace);
    check([this] { ::chmod((dir() / "T-MAIL.CTL").c_str(), 0444); });  // made read-only
    key(kF2);
    check([] {
        EXPECT_TRUE(onScreen(" Error Write File T-MAIL.CTL"));
        EXPECT_EQ(fileTable[0]->modified, 1);
    });
    key(kEnter);  // the box closes
    check([this] {
        EXPECT_EQ(mark(), "[*]");
        ::chmod((dir() / "T-MAIL.CTL").c_str(), 0644);
    });
    key(kF2);
    check([this] {
        EXPECT_EQ(readFile("T-MAIL.CTL"), joined({";" + kLines[0], kLines[1], kLines[2]}));
    });
    key(kAltX);
    EXPECT_EQ(run({"/N"}), 1);
}

}  // namespace
