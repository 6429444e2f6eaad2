/*
 * Tests how readCommandLine turns up to two arguments into the noBackups switch and a shellProgram
 * path, and how linuxOptionText answers a lone --help or --version. Each case resets the settings
 * globals, runs the parser and compares the globals it may set: noBackups, shellProgram,
 * shellProgramSet and settingsChanged. The fixture makes a scratch folder current and maps drive C
 * to it, so the shell paths the cases name exist there and nowhere else.
 */
#include "app/command_line.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "app/settings_file.h"
#include "doc/doc_globals.h"
#include "platform/dos_files.h"
#include "scratch_directory.h"

namespace app {

using doc::noBackups;

namespace {

// One call of readCommandLine: the arguments with no program name before them, so element 0 is
// argument 1, and the noBackups and shellProgram results expected from them.
struct CommandLineCase {
    std::vector<const char*> arguments;
    bool noBackups;
    const char* shell;  // what shellProgram becomes, or null when it stays
};

class CommandLineTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Relative names such as MYSHELL and TOOLS are looked up from the current directory, so it
        // must be the scratch folder; the leading-slash nix paths are created under the same
        // folder, which drive C maps to.
        std::filesystem::current_path(scratch_.path());
        std::ofstream("MYSHELL") << "#!/bin/sh\n";
        std::filesystem::create_directory("TOOLS");
        // A shell program under a root folder whose name begins with n, as on NixOS.
        std::filesystem::create_directories("nix/store/abc-mc/bin");
        std::ofstream("nix/store/abc-mc/bin/mc") << "#!/bin/sh\n";
        platform::setDriveMap({{'C', scratch_.path().string()}});
    }
    void TearDown() override {
        // The settings are globals shared by every test, so they are put back here to keep one
        // test's switch or shell out of the next.
        resetSettings();
        noBackups = 0;
        platform::resetDriveMap();
    }
    ScratchDirectory scratch_{"command-line"};
};

TEST_F(CommandLineTest, TheSwitchStandsBeforeOrAfterThePath) {
    const CommandLineCase cases[] = {
        {{}, false, nullptr},
        {{"/N"}, true, nullptr},
        {{"/n"}, true, nullptr},
        {{"/no-backups"}, false, nullptr},  // no switch, and no such path
        {{"/nix/store/abc-mc/bin/mc"}, false, "/nix/store/abc-mc/bin/mc"},
        {{"/NIX/STORE/ABC-MC/BIN/MC", "/N"}, true, "/NIX/STORE/ABC-MC/BIN/MC"},
        {{"/n", "/nix/store/abc-mc/bin/mc"}, true, "/nix/store/abc-mc/bin/mc"},
        {{"/nix"}, false, "/nix"},  // a folder counts too
        {{"/N", "MYSHELL"}, true, "MYSHELL"},
        {{"myshell", "/n"}, true, "myshell"},              // kept as typed, found in any case
        {{"TOOLS"}, false, "TOOLS"},                       // a directory counts too
        {{"NOSUCH", "/N"}, true, nullptr},                 // silently ignored
        {{"/X", "MYSHELL"}, false, nullptr},               // /X is argument 1, not a path
        {{"MYSHELL", "MYSHELL", "/N"}, false, "MYSHELL"},  // a third argument is ignored
        {{"/N", "/N"}, true, nullptr},
    };
    // Each case starts from reset settings and a marker shell, so a shellProgram still equal to
    // the marker shows that no argument was taken as a path.
    for (const CommandLineCase& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(
            std::vector<std::string>(c.arguments.begin(), c.arguments.end())));
        resetSettings();
        noBackups = 0;
        std::strcpy(shellProgram, "C:\\KEPT");
        readCommandLine(static_cast<int>(c.arguments.size()), c.arguments.data());
        EXPECT_EQ(noBackups, c.noBackups ? 1 : 0);
        EXPECT_STREQ(shellProgram, c.shell ? c.shell : "C:\\KEPT");
        // shellProgramSet is 1 only when an argument was taken as the shell; the NOSUCH case shows
        // a missing path sets nothing, not even the flag.
        EXPECT_EQ(shellProgramSet, c.shell ? 1 : 0);
        // settingsChanged is 1 when either result was taken; in the NOSUCH case it is set by /N
        // alone.
        EXPECT_EQ(settingsChanged, c.noBackups || c.shell ? 1 : 0);
    }
}

TEST_F(CommandLineTest, OnlyHelpOrVersionAloneIsALinuxOption) {
    const char* help[] = {"--help"};
    const char* version[] = {"--version"};
    const char* both[] = {"--help", "/N"};
    const char* dos[] = {"/N"};
    // Output text comes only from a single argument that is exactly --help or --version; a second
    // argument, a DOS-style switch or no arguments at all give an empty string.
    EXPECT_EQ(linuxOptionText(1, help), kHelpText);
    EXPECT_EQ(linuxOptionText(1, version), "MORVANTE 2.0\n");
    EXPECT_EQ(linuxOptionText(2, both), "");
    EXPECT_EQ(linuxOptionText(1, dos), "");
    EXPECT_EQ(linuxOptionText(0, nullptr), "");
}

TEST_F(CommandLineTest, HelpNamesWhatAUserNeeds) {
    const std::string help = kHelpText;
    for (const char* needle : {"/N", "F10", "Alt-X", "MORVANTE.CFG", "MORVANTE_DRIVES",
                               "MORVANTE_CODEPAGE", "866", "Exit status", "T-MAIL.CTL"})
        EXPECT_NE(help.find(needle), std::string::npos) << needle;
    // Every line fits an 80-column terminal.
    size_t start = 0;
    // Each line is measured from start to the next newline, and start then moves just past that
    // newline.
    while (start < help.size()) {
        const size_t end = help.find('\n', start);
        EXPECT_LE(end - start, 80u) << help.substr(start, end - start);
        start = end + 1;
    }
}

}  // namespace

}  // namespace app
