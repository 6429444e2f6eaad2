// Start-up, the command line and the first screens of the whole program.
#include <sys/stat.h>

#include "app/dos_screen_state.h"
#include "scenario.h"

using app::kSettingsFileSize;
using app::shellProgram;
using app::shellProgramSet;

using doc::fileCount;

using widgets::helpContext;
using widgets::kHelpAbout;
using widgets::kHelpColourSlots;
using widgets::kHelpFileChooser;
using widgets::kHelpFileList;
using widgets::kHelpMainMenu;
using widgets::kHelpMinSection;
using widgets::kHelpShellChooser;

using screen::colourScheme;
using screen::kSlotMenuBorder;
using screen::kSlotMenuNormal;
using screen::kSlotMenuSelected;
using screen::screenRows;

namespace {

using namespace keys;

// MORVANTE.CFG's noBackups byte and shell program field.
constexpr size_t kNoBackupsOffset = 264;

TEST_F(Scenario, WithoutTMailCtlTheBannerAndMessageStayAndNothingIsDrawn) {
    std::filesystem::remove(dir() / "T-MAIL.CTL");
    EXPECT_EQ(run(), 2);
    EXPECT_NE(m().userScreen.find(" MORVANTE  Version 2.0\n"), std::string::npos);
    EXPECT_NE(m().userScreen.find("\n File T-MAIL.CTL not found\n Program aborted\n\n"),
              std::string::npos);
    // The message is the last word: no closing text after it.
    EXPECT_TRUE(m().userScreen.ends_with("Program aborted\n\n"));
    EXPECT_EQ(m().takes, 0);
}

TEST_F(Scenario, AnUnreadableTMailCtlEndsWithStatus2AfterItsMessage) {
    chmod((dir() / "T-MAIL.CTL").c_str(), 0444);  // read-only, as DOS knew it
    check([] { EXPECT_TRUE(onScreen("Error Open")); });
    key(kEnter);
    EXPECT_EQ(run(), 2);
    EXPECT_TRUE(m().userScreen.ends_with("\n Error Read File T-MAIL.CTL \n Program aborted\n\n"));
    EXPECT_FALSE(exists("MORVANTE.CFG"));
}

TEST_F(Scenario, TheNameIsFoundInAnyLetterCase) {
    std::filesystem::rename(dir() / "T-MAIL.CTL", dir() / "t-mail.ctl");
    check([] { EXPECT_TRUE(onScreen(" T-MAIL.CTL ")); });
    keys({kEsc, kEsc});
    EXPECT_EQ(run(), 0);
}

TEST_F(Scenario, TheFirstScreenIsThePickListAndEscShowsTheMainMenuOnEditFiles) {
    check([] {
        EXPECT_TRUE(onScreen(" F3 - New File "));
        EXPECT_TRUE(onScreen(" T-MAIL.CTL "));
        EXPECT_TRUE(onScreen(" MODEM.CTL "));
        EXPECT_TRUE(onScreen(" SECURITY.CTL "));
        EXPECT_TRUE(onScreen(" ROUTE.CTL "));
        EXPECT_EQ(text(screenRows - 1, 0, 30), " F1-Help  F3-New File  F4-Chec");
    });
    key(kEsc);
    check([] {
        EXPECT_FALSE(onScreen(" F3 - New File "));
        // The menu's interior starts at screen column 15 of row 4.
        EXPECT_EQ(row(4, 15, 18), " Edit Files       ");
        EXPECT_EQ(attrAt(16, 4), colourScheme[kSlotMenuSelected]);
        EXPECT_EQ(attrAt(16, 5), colourScheme[kSlotMenuNormal]);
        EXPECT_EQ(row(6, 15, 18), " BAK files    YES ");
        EXPECT_EQ(row(7, 15, 18), " Min Section   4  ");
    });
    key(kEsc);
    EXPECT_EQ(run(), 0);
    EXPECT_FALSE(exists("MORVANTE.CFG"));                                  // nothing changed
    EXPECT_NE(m().userScreen.find("morvante --help"), std::string::npos);  // the closing text
    EXPECT_EQ(m().giveBacks, 1);
}

// On every terminal the user's screen ends as it began, plus the closing text: where
// giving the terminal back clears it (no second screen), the banner comes again
// before the closing text. Both ways out: Esc in the main menu and Alt-X.
TEST_F(Scenario, TheEndShowsTheBannerAndTheClosingTextWhetherOrNotTheScreenIsCleared) {
    const std::string closing =
        "\n MORVANTE: morvante --help lists the keys; README.md tells the rest.\n";
    for (const bool clears : {false, true}) {
        for (const uint16_t way : {kEsc, kAltX}) {
            SCOPED_TRACE(std::string(clears ? "cleared" : "kept") +
                         (way == kEsc ? ", Esc" : ", Alt-X"));
            m().userScreen.clear();
            m().clearsOnGiveBack = clears;
            check([] { EXPECT_TRUE(onScreen(" F3 - New File ")); });
            if (way == kEsc)
                keys({kEsc, kEsc});
            else
                key(kAltX);
            EXPECT_EQ(run(), 0);
            EXPECT_EQ(m().userScreen, std::string(app::kBanner) + closing);
            if (way == kAltX) closeWindows();
        }
    }
}

TEST_F(Scenario, SlashNAloneWritesNoBackupsIntoTheSettingsFile) {
    check([] { EXPECT_TRUE(onScreen(" F3 - New File ")); });
    keys({kEsc});
    check([] { EXPECT_EQ(row(6, 15, 18), " BAK files    NO  "); });
    keys({kEsc});
    EXPECT_EQ(run({"/n"}), 0);
    const std::string settings = readFile("MORVANTE.CFG");
    ASSERT_EQ(settings.size(), kSettingsFileSize);
    EXPECT_EQ(settings[kNoBackupsOffset], 1);
}

TEST_F(Scenario, ItemsThreeAndFourShowTheValuesAndTheirChangesAreWrittenAtTheEnd) {
    keys({kEsc, kDown, kDown, kEnter});  // BAK files
    check([] { EXPECT_EQ(row(6, 15, 18), " BAK files    NO  "); });
    keys({kDown, kEnter});  // Min Section: the field over its value
    check([] { EXPECT_EQ(helpContext, kHelpMinSection); });
    type("12");  // the first character typed replaces the value
    key(kEnter);
    check([] { EXPECT_EQ(row(7, 15, 18), " Min Section  12  "); });
    keys({kDown, kEnter});  // a separator: nothing
    check([] { EXPECT_EQ(attrAt(16, 8), colourScheme[kSlotMenuSelected]); });
    keys({kEsc});
    EXPECT_EQ(run(), 0);
    const std::string settings = readFile("MORVANTE.CFG");
    ASSERT_EQ(settings.size(), kSettingsFileSize);
    EXPECT_EQ(settings[kNoBackupsOffset], 1);
    EXPECT_EQ(settings[282], 12);
}

TEST_F(Scenario, MinSectionLeftWithEscStillRewritesTheSettings) {
    keys({kEsc, kDown, kDown, kDown, kEnter, kEsc, kEsc});
    EXPECT_EQ(run(), 0);
    EXPECT_TRUE(exists("MORVANTE.CFG"));
}

TEST_F(Scenario, NewFileAddsAFileToTheListWithoutOpeningIt) {
    writeLines("EXTRA.CTL", {"x"});
    keys({kEsc, kDown, kEnter});  // " New File "
    check([] { EXPECT_EQ(helpContext, kHelpFileChooser); });
    type("ext");
    key(kEnter);
    check([] {
        EXPECT_EQ(fileCount, 5);
        EXPECT_EQ(helpContext, kHelpMainMenu);
        EXPECT_EQ(row(5, 15, 18), " New File         ");  // the bar stays on the item
        EXPECT_EQ(attrAt(16, 5), colourScheme[kSlotMenuSelected]);
    });
    key(kEnter);  // " New File " again, with a file already listed: it opens
    type("ext");
    key(kEnter);
    check([] {
        EXPECT_EQ(fileCount, 5);
        EXPECT_NE(row(1).find("\\EXTRA.CTL "), std::string::npos);  // the pane's title
    });
    key(kEsc);
    keys({kUp, kEnter});  // " Edit Files ": the list shows it last
    check([] { EXPECT_TRUE(onScreen("EXTRA.CTL ")); });
    keys({kEsc, kEsc});
    EXPECT_EQ(run(), 0);
}

TEST_F(Scenario, AboutAndTheShellProgramItem) {
    writeFile("tool", "#!/bin/sh\n");
    std::filesystem::permissions(dir() / "tool", std::filesystem::perms::owner_all);
    keys({kEsc, kEnd, kUp, kUp, kEnter});  // " About "
    check([] { EXPECT_EQ(helpContext, kHelpAbout); });
    key(kEnter);
    keys({kHome, kDown, kDown, kDown, kDown, kDown, kDown, kEnter});  // " DosShell Program "
    check([] { EXPECT_EQ(helpContext, kHelpShellChooser); });
    type("tool");
    key(kEnter);
    check([] {
        EXPECT_EQ(shellProgramSet, 1);
        EXPECT_TRUE(std::string(shellProgram).ends_with("\\FIDO\\tool")) << shellProgram;
    });
    key(kF10);
    check([this] {
        ASSERT_EQ(m().children.size(), 1u);
        EXPECT_EQ(m().children[0].program, (dir() / "tool").string());
    });
    key(kEsc);
    EXPECT_EQ(run(), 0);
    EXPECT_TRUE(exists("MORVANTE.CFG"));
}

TEST_F(Scenario, F1ShowsTheHelpOfTheScreenAndTheListGoesOn) {
    key(kF1);
    check([] { EXPECT_EQ(helpContext, kHelpFileList); });
    key(kEsc);  // closes the help window only
    check([] { EXPECT_TRUE(onScreen(" F3 - New File ")); });
    keys({kEsc, kEsc});
    EXPECT_EQ(run(), 0);
}

TEST_F(Scenario, TheColoursDialogLeftWithEscStillRewritesTheSettingsAndTheMenuIsBack) {
    keys({kEsc, kEnd, kUp, kUp, kUp, kUp, kEnter});  // " Colors "
    check([] { EXPECT_EQ(helpContext, kHelpColourSlots); });
    key(kEsc);
    check([] {
        EXPECT_EQ(row(12, 15, 18), " Colors           ");
        EXPECT_EQ(attrAt(16, 12), colourScheme[kSlotMenuSelected]);
        EXPECT_EQ(attrAt(14, 4), colourScheme[kSlotMenuBorder]);
    });
    key(kEsc);
    EXPECT_EQ(run(), 0);
    EXPECT_TRUE(exists("MORVANTE.CFG"));
}

}  // namespace
