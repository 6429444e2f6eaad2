// The end of the program: the save questions, backups, exit statuses, a save that
// fails, Alt-X during the questions, and the emergency copies of a hang-up and of a
// crash.
#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>

#include <cstdlib>

#include "scenario.h"
#include "screen/key_reader.h"

using app::kExitFileNotWritten;
using app::kExitFileWritten;

using doc::EditFile;
using doc::fileTable;

namespace {

using namespace keys;

// Changes entry i's line the way an edit would: loaded, one letter
// different, marked modified. The file on disk stays as it was.
void changeEntry(int i, int line = 1) {
    EditFile& file = *fileTable[i];
    if (file.notLoaded) {
        ASSERT_EQ(file.loadLines(), 1);
    }
    std::string text = file.lines()[line];
    text[0] = static_cast<char>(platform::asciiLower(text[0]));
    ASSERT_TRUE(file.replace(line, text));
}

std::vector<std::string> withLowerFirst(std::vector<std::string> lines, size_t line = 1) {
    lines[line][0] = static_cast<char>(platform::asciiLower(lines[line][0]));
    return lines;
}

const std::vector<std::string> kModemLines = {"Init ATZ", "Dial ATDP", "Speed 57600"};

TEST_F(Scenario, AnsweringYesSavesWithABackupAndEndsWithStatus1) {
    const std::string before = readFile("T-MAIL.CTL");
    check([] {
        changeEntry(0);
        changeEntry(1);  // MODEM.CTL
    });
    key(kAltX);
    check([] { EXPECT_TRUE(onScreen(" Save file T-MAIL.CTL ? (Y or N) ")); });
    type("Y");
    check([] { EXPECT_TRUE(onScreen(" Save file MODEM.CTL ? (Y or N) ")); });
    type("y");
    EXPECT_EQ(run(), 1);
    EXPECT_EQ(readFile("T-MAIL.CTL"), joined(withLowerFirst(scenario::kMainLines)));
    EXPECT_EQ(readFile("T-MAIL.~TL"), before);
    EXPECT_EQ(readFile("MODEM.CTL"), joined(withLowerFirst(kModemLines)));
    EXPECT_TRUE(exists("MODEM.~TL"));
}

TEST_F(Scenario, AnsweringNoToAllLeavesEveryFileAndEndsWithStatus0) {
    const std::string before = readFile("T-MAIL.CTL");
    check([] {
        changeEntry(0);
        changeEntry(1);
    });
    keys({kEsc});          // the pick list: the main menu
    keys({kEnd, kEnter});  // " Exit       Alt-X ": the end, after the questions
    type("Nn");
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(readFile("T-MAIL.CTL"), before);
    EXPECT_FALSE(exists("T-MAIL.~TL"));
    EXPECT_FALSE(exists("MODEM.~TL"));
}

TEST_F(Scenario, WithSlashNNoBackupIsMade) {
    check([] { changeEntry(0); });
    key(kAltX);
    type("Y");
    EXPECT_EQ(run({"/N"}), 1);
    EXPECT_EQ(readFile("T-MAIL.CTL"), joined(withLowerFirst(scenario::kMainLines)));
    EXPECT_FALSE(exists("T-MAIL.~TL"));
}

TEST_F(Scenario, AltXDuringTheSaveQuestionDoesNotStartASecondEnd) {
    check([] { changeEntry(0); });
    key(kAltX);
    key(kAltX);  // while the question waits: swallowed
    check([] { EXPECT_TRUE(onScreen(" Save file T-MAIL.CTL ? (Y or N) ")); });
    type("Y");
    EXPECT_EQ(run(), 1);
    EXPECT_EQ(readFile("T-MAIL.CTL"), joined(withLowerFirst(scenario::kMainLines)));
}

// Alt-X anywhere comes back to the main routine, which runs the end: the question,
// the save, the screen given back with the closing text, the status returned; no
// key binding is left running.
TEST_F(Scenario, AltXAnywhereEndsThroughTheMainRoutine) {
    const struct {
        const char* where;
        std::vector<uint16_t> keys;
    } kPlaces[] = {
        {"the file pick list", {}},
        {"the editor", {kEnter}},
        {"a line being edited", {kEnter, kEnter}},
        {"the help window over the editor", {kEnter, kF1}},
        {"the search prompt", {kEnter, kF7}},
        {"the Min Section field", {kEsc, kDown, kDown, kDown, kEnter}},
        {"the file chooser of New File", {kEsc, kDown, kEnter}},
        {"the About box", {kEsc, kEnd, kUp, kUp, kEnter}},
    };
    for (const auto& place : kPlaces) {
        SCOPED_TRACE(place.where);
        writeLines("T-MAIL.CTL", scenario::kMainLines);
        m().userScreen.clear();
        check([] { changeEntry(0); });
        for (const uint16_t k : place.keys) key(k);
        key(kAltX);
        check([] { EXPECT_TRUE(onScreen(" Save file T-MAIL.CTL ? (Y or N) ")); });
        type("Y");
        EXPECT_EQ(run(), kExitFileWritten);
        EXPECT_TRUE(m().scriptEmpty());
        EXPECT_EQ(readFile("T-MAIL.CTL"), joined(withLowerFirst(scenario::kMainLines)));
        EXPECT_NE(m().userScreen.find("morvante --help lists the keys"), std::string::npos);
        EXPECT_EQ(screen::keyBindingDepth(), 0);
        closeWindows();
    }
}

TEST_F(Scenario, ASaveThatFailsAtTheEndKeepsTheLinesInACopyAndSaysSo) {
    const std::string before = readFile("T-MAIL.CTL");
    check([this] {
        changeEntry(0);
        chmod((dir() / "T-MAIL.CTL").c_str(), 0444);  // made read-only meanwhile
    });
    key(kAltX);
    type("Y");
    check([] { EXPECT_TRUE(onScreen("Error Write File T-MAIL.CTL")); });
    key(kEnter);
    check([] { EXPECT_TRUE(onScreen(" T-MAIL.CTL was not written. Try again? (Y or N) ")); });
    type("N");
    check([] { EXPECT_TRUE(onScreen("its lines are in T-MAIL.CTL.save")); });
    key(kEnter);
    EXPECT_EQ(run(), kExitFileNotWritten);
    EXPECT_EQ(readFile("T-MAIL.CTL"), before);
    EXPECT_EQ(readFile("T-MAIL.CTL.save"), joined(withLowerFirst(scenario::kMainLines)));
    EXPECT_NE(m().userScreen.find("T-MAIL.CTL was not written; its lines are in T-MAIL.CTL.save"),
              std::string::npos);
}

// Trying again cannot write a file whose lines cannot hold what it holds: the lines
// go to the copy at once (asked again and again, Y would never end the program).
TEST_F(Scenario, AFileRefusedForWhatItHoldsGoesToTheCopyWithoutTryAgain) {
    const std::string before = readFile("T-MAIL.CTL");
    check([] {
        changeEntry(0);
        fileTable[0]->hiddenBytes = 1;  // as a NUL byte in the file would set it
    });
    key(kAltX);
    type("Y");
    check([] {
        EXPECT_TRUE(onScreen(" Not saved: T-MAIL.CTL holds NUL bytes or text after Ctrl-Z "));
    });
    key(kEnter);
    check([] {
        EXPECT_FALSE(onScreen("Try again"));
        EXPECT_TRUE(onScreen("its lines are in T-MAIL.CTL.save"));
    });
    key(kEnter);
    EXPECT_EQ(run(), kExitFileNotWritten);
    EXPECT_TRUE(m().scriptEmpty());
    EXPECT_EQ(readFile("T-MAIL.CTL"), before);
}

TEST_F(Scenario, AFailedSaveCanBeTriedAgainOnceTheFileIsWritable) {
    check([this] {
        changeEntry(0);
        chmod((dir() / "T-MAIL.CTL").c_str(), 0444);
    });
    key(kAltX);
    type("Y");
    key(kEnter);  // the error box
    check([this] { chmod((dir() / "T-MAIL.CTL").c_str(), 0644); });
    type("Y");  // try again
    check([] { EXPECT_TRUE(onScreen(" Save file T-MAIL.CTL ? (Y or N) ")); });
    type("Y");
    EXPECT_EQ(run(), 1);
    EXPECT_EQ(readFile("T-MAIL.CTL"), joined(withLowerFirst(scenario::kMainLines)));
    EXPECT_FALSE(exists("T-MAIL.CTL.save"));
}

TEST_F(Scenario, HangUpWithTwoModifiedFilesLeavesTwoCopiesAndTheFilesUntouched) {
    const std::string mainBefore = readFile("T-MAIL.CTL");
    const std::string modemBefore = readFile("MODEM.CTL");
    check([] {
        changeEntry(0);
        changeEntry(1);
        // What the terminal backend does on SIGHUP once the terminal is given back.
        platform::callTerminationHook();
        throw scenario::ProgramEnded{128 + SIGHUP};
    });
    EXPECT_EQ(run(), 129);
    EXPECT_EQ(readFile("T-MAIL.CTL"), mainBefore);
    EXPECT_EQ(readFile("MODEM.CTL"), modemBefore);
    EXPECT_EQ(readFile("T-MAIL.CTL.save"), joined(withLowerFirst(scenario::kMainLines)));
    EXPECT_EQ(readFile("MODEM.CTL.save"), joined(withLowerFirst(kModemLines)));
    EXPECT_NE(m().userScreen.find(" MORVANTE: T-MAIL.CTL not saved; its lines are in "
                                  "T-MAIL.CTL.save\n MORVANTE: MODEM.CTL not saved; its lines "
                                  "are in MODEM.CTL.save\n"),
              std::string::npos);
    EXPECT_FALSE(exists("SECURITY.CTL.save"));  // not modified
}

// A genuine fault, as a bug in the program would make one: a write to a page that
// may not be written.
[[noreturn]] void crash() {
    void* page = mmap(nullptr, 4096, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    *static_cast<volatile char*>(page) = 1;
    std::abort();  // not reached
}

mode_t permissions(const std::filesystem::path& path) {
    struct stat st = {};
    if (stat(path.c_str(), &st) != 0) return 0;
    return st.st_mode & 07777;
}

TEST_F(Scenario, ACrashWritesTheCopiesOfBothModifiedFilesBeforeItEnds) {
    writeFile("MODEM.CTL.save", "an older copy");
    const std::string mainBefore = readFile("T-MAIL.CTL");
    const std::string modemBefore = readFile("MODEM.CTL");
    keys({kEnter, kDown, kSpace});       // T-MAIL.CTL: its second line commented out
    keys({kF3, kDown, kEnter, kSpace});  // MODEM.CTL below it: its first line too
    check([] {
        ASSERT_EQ(fileTable[0]->modified, 1);
        ASSERT_EQ(fileTable[1]->modified, 1);
        crash();
    });
    // The handlers the terminal backend installs; the copies' notices go to
    // standard error while no terminal was taken.
    EXPECT_EXIT(
        {
            platform::installTerminalSignals();
            run();
        },
        ::testing::KilledBySignal(SIGSEGV),
        " MORVANTE: T-MAIL\\.CTL not saved; its lines are in T-MAIL\\.CTL\\.save\n"
        " MORVANTE: MODEM\\.CTL not saved; its lines are in MODEM\\.CTL\\.save\\.1\n");

    std::vector<std::string> main = scenario::kMainLines;
    main[1] = ";" + main[1];
    EXPECT_EQ(readFile("T-MAIL.CTL.save"), joined(main));
    EXPECT_EQ(readFile("MODEM.CTL.save.1"), joined({";Init ATZ", "Dial ATDP", "Speed 57600"}));
    EXPECT_EQ(readFile("MODEM.CTL.save"), "an older copy");
    EXPECT_EQ(permissions(dir() / "T-MAIL.CTL.save"), 0600);
    EXPECT_EQ(permissions(dir() / "MODEM.CTL.save.1"), 0600);
    EXPECT_EQ(readFile("T-MAIL.CTL"), mainBefore);
    EXPECT_EQ(readFile("MODEM.CTL"), modemBefore);
    EXPECT_FALSE(exists("SECURITY.CTL.save"));  // not modified
    EXPECT_FALSE(exists("ROUTE.CTL.save"));
}

// Another program changed T-MAIL.CTL while it was being edited: the save asks
// first. Yes writes over it (its text becomes the backup); No keeps it and puts the
// edits in T-MAIL.CTL.save, as a save that failed does, with status 3.
TEST_F(Scenario, AFileChangedOnDiskIsOverwrittenOnlyAfterYes) {
    const std::string theirs = "Address 2:5020/1\r\nwritten by another program";
    for (const bool yes : {true, false}) {
        SCOPED_TRACE(yes ? "Yes" : "No");
        writeLines("T-MAIL.CTL", scenario::kMainLines);
        std::filesystem::remove(dir() / "T-MAIL.~TL");
        check([this, theirs] {
            changeEntry(0);
            writeFile("T-MAIL.CTL", theirs);
        });
        key(kAltX);
        type("Y");
        check([] {
            EXPECT_TRUE(
                onScreen(" T-MAIL.CTL changed on disk since it was read. Overwrite? (Y or N) "));
        });
        type(yes ? "Y" : "N");
        if (!yes) {
            check([] {
                EXPECT_FALSE(onScreen("Try again"));
                EXPECT_TRUE(onScreen("its lines are in T-MAIL.CTL.save"));
            });
            key(kEnter);
        }
        EXPECT_EQ(run(), yes ? kExitFileWritten : kExitFileNotWritten);
        EXPECT_TRUE(m().scriptEmpty());
        if (yes) {
            EXPECT_EQ(readFile("T-MAIL.CTL"), joined(withLowerFirst(scenario::kMainLines)));
            EXPECT_EQ(readFile("T-MAIL.~TL"), theirs);
            EXPECT_FALSE(exists("T-MAIL.CTL.save"));
        } else {
            EXPECT_EQ(readFile("T-MAIL.CTL"), theirs);
            EXPECT_FALSE(exists("T-MAIL.~TL"));
            EXPECT_EQ(readFile("T-MAIL.CTL.save"), joined(withLowerFirst(scenario::kMainLines)));
            EXPECT_NE(
                m().userScreen.find("T-MAIL.CTL was not written; its lines are in T-MAIL.CTL.save"),
                std::string::npos);
        }
    }
}

}  // namespace
