/*
 * Drives the goldEdPath dialog and the colour dialog on a headless screen with scripted input,
 * then checks what they leave on screen, in the file table and in the settings globals. Each test
 * queues keys and step checks through m() before calling the dialog, so the checks inside a step
 * run while the dialog is still open and the assertions after the call see its final result. The
 * fixture maps drive C to a scratch folder, makes its t_mail folder current and puts one entry in
 * the file table, so the entries the path dialog adds can be counted from index 1. A subclass
 * repeats the colour dialog on a 24-row screen to show it still fits above the key-help line.
 */
#include "app/settings_dialogs.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "app/settings_file.h"
#include "doc/file_table.h"
#include "headless_fixture.h"
#include "platform/dos_files.h"
#include "platform/key_words.h"
#include "scratch_directory.h"
#include "test_support.h"
#include "widgets/desktop.h"
#include "widgets/help_context.h"
#include "widgets/status_line.h"

namespace app {

using doc::createFileTable;
using doc::fileCount;
using doc::fileTable;
using doc::fillEntry;
using doc::releaseFileTable;

using widgets::drawTitleLine;
using widgets::fillDesktop;
using widgets::helpContext;
using widgets::kHelpColourSamples;
using widgets::kHelpColourSlots;
using widgets::kHelpGoldEdPath;
using widgets::resetStatusLine;

using screen::colourScheme;
using screen::defaultColourScheme;
using screen::getTextInfo;
using screen::kColourSlots;
using screen::kSlotDesktop;
using screen::kSlotHelp;
using screen::kSlotMenuBorder;

namespace fs = std::filesystem;

namespace {
using keys::kDown, keys::kEnd, keys::kEnter, keys::kEsc;

// The dialogs over a desktop, with C: mapped to a scratch folder that holds a
// T-MAIL.CTL and a GoldEd folder with two of GoldEd's three files.
class SettingsDialogsTest : public HeadlessTest {
  protected:
    // The row count goes to HeadlessTest; the short-screen subclass passes 24 instead of the usual
    // 25.
    explicit SettingsDialogsTest(int rows = 25) : HeadlessTest(rows) {}
    void SetUp() override {
        root_ = scratch_.path();
        // Only two of the folder's files are created, so the path dialog can add only those two to
        // the file table.
        fs::create_directories(root_ / "t_mail/golded");
        std::ofstream(root_ / "t_mail/T-MAIL.CTL") << "Address 2:5020/9999\r\n";
        std::ofstream(root_ / "t_mail/golded/GOLDED.CFG") << "x\r\n";
        std::ofstream(root_ / "t_mail/golded/GOLDKEYS.CFG") << "x\r\n";
        platform::setDriveMap({{'C', root_.string()}});
        fs::current_path(root_ / "t_mail");
        resetSettings();
        resetStatusLine();
        // The table must exist before fillEntry; entry 0 becomes T-MAIL.CTL and fileCount 1, so
        // files the path dialog adds land at index 1 and up.
        ASSERT_EQ(createFileTable(), 1);
        char name[] = "T-MAIL.CTL";
        ASSERT_EQ(fillEntry(*fileTable[0], name), 1);
        fileCount = 1;
        // The desktop and title line are painted first because the dialogs draw over them and the
        // tests check what is restored when they close.
        fillDesktop();
        drawTitleLine();
    }
    void TearDown() override {
        // Frees the table made in SetUp, so the next test builds a fresh one.
        releaseFileTable();
        platform::resetDriveMap();
    }

    std::string entryName(int i) { return fileTable[i]->fileName; }
    // The colour list sits at screen columns 44-69 (0-based), rows 3-20; its
    // arrows stand two cells either side.
    static std::string colourRow(int r) { return row(r, 42, 30); }

    ScratchDirectory scratch_{"dialogs"};
    fs::path root_;
};

// A lowercase path typed without a closing backslash is uppercased and given one, and the files
// found in that folder are added to the file table.
TEST_F(SettingsDialogsTest, GoldEdPathIsTidiedAndItsFilesJoinTheList) {
    m().step([&] {
        EXPECT_EQ(helpContext, kHelpGoldEdPath);
        EXPECT_EQ(m().cursorType, 2) << "the cursor shows while the field is edited";
        EXPECT_EQ(
            row(9, 1, 77).find(" Set Full Path to GoldEd (for Example C:\\T_MAIL\\GOLDED\\) ") !=
                std::string::npos,
            true);
        // Column 1 of row 9 is the frame's left edge, so this checks the frame's colour.
        EXPECT_EQ(attrAt(1, 9), 0x70) << "frame in Tools Border";
    });
    m().text("c:\\t_mail\\golded");
    m().key(kEnter);
    goldEdPathDialog();
    EXPECT_STREQ(goldEdPath, "C:\\T_MAIL\\GOLDED\\");
    EXPECT_EQ(settingsChanged, 1);
    // T-MAIL.CTL plus the two config files created in SetUp gives 1 + 2 = 3.
    ASSERT_EQ(fileCount, 3);
    EXPECT_EQ(entryName(1), "C:\\T_MAIL\\GOLDED\\GOLDED.CFG");
    EXPECT_EQ(entryName(2), "C:\\T_MAIL\\GOLDED\\GOLDKEYS.CFG");
    // The cell the window covered shows the desktop's character again, the same one the desktop
    // colour test expects.
    EXPECT_EQ(charAt(1, 10), 0xB0) << "the window is closed";
    // windowRight back at 80 shows the text window was returned to the full screen width when the
    // dialog closed.
    EXPECT_EQ(getTextInfo().windowRight, 80);

    // The same path again adds nothing.
    m().key(kEnter);
    // Enter with the field left as it is; fileCount staying at 3 shows that files already in the
    // table are not added a second time.
    goldEdPathDialog();
    EXPECT_EQ(fileCount, 3);
}

TEST_F(SettingsDialogsTest, EmptyPathBecomesTheRootAndEscChangesNothing) {
    std::strcpy(goldEdPath, "D:\\OLD\\");
    m().key(kEsc);
    // Esc leaves both the stored path and settingsChanged as they were.
    goldEdPathDialog();
    EXPECT_STREQ(goldEdPath, "D:\\OLD\\");
    EXPECT_EQ(settingsChanged, 0);

    goldEdPath[0] = '\0';
    m().key(kEnter);
    // An empty field accepted with Enter gets only the closing backslash, giving the root.
    goldEdPathDialog();
    EXPECT_STREQ(goldEdPath, "\\");
    EXPECT_EQ(settingsChanged, 1);
}

TEST_F(SettingsDialogsTest, SpacesInsideThePathStayAndThoseAroundItGo) {
    // The leading and trailing spaces are dropped and the inner one stays; letters are uppercased
    // and a backslash is appended even after forward slashes, so the result is /SRV/MY GOLDED\.
    m().text("  /srv/my golded  ");
    m().key(kEnter);
    goldEdPathDialog();
    EXPECT_STREQ(goldEdPath, "/SRV/MY GOLDED\\");
}

TEST_F(SettingsDialogsTest, FullLengthPathIsKeptAsTyped) {
    // 131 characters fill the path to its limit; the result is uppercased but has no closing
    // backslash appended.
    const std::string typed(131, 'a');
    m().text(typed);
    m().key(kEnter);
    goldEdPathDialog();
    EXPECT_EQ(std::string(goldEdPath), std::string(131, 'A'));
}

TEST_F(SettingsDialogsTest, DesktopColourRepaintsAroundTheDialog) {
    m().step([&] {
        EXPECT_EQ(helpContext, kHelpColourSlots);
        // Row 3 holds the first slot, Desktop, which the bar starts on.
        EXPECT_EQ(row(3, 5, 32), "           Desktop              ");
        EXPECT_EQ(attrAt(5, 3), 0x1E) << "bar in Menu Selected";
        EXPECT_EQ(attrAt(5, 4), 0x70) << "other rows in Menu Normal";
    });
    m().key(kEnter);  // Desktop
    m().step([&] {
        EXPECT_EQ(helpContext, kHelpColourSamples);
        // The bar starts on the slot's colour (13h) on the first row; every row in
        // its own colour, the bar drawn with characters only.
        EXPECT_EQ(colourRow(3), "->" + std::string(26, '+') + "<-");
        // The sample list begins at the slot's current colour on its first row, and each row down
        // is one higher: 13h on row 3, 14h on row 4.
        EXPECT_EQ(attrAt(44, 3), 0x13);
        EXPECT_EQ(colourRow(4), "  " + std::string(26, '*') + "  ");
        EXPECT_EQ(attrAt(44, 4), 0x14);
    });
    m().key(kDown);
    m().step([&] {
        EXPECT_EQ(colourRow(3), "  " + std::string(26, '*') + "  ");
        // Moving the bar changes only the characters; each row keeps the colour it samples.
        EXPECT_EQ(attrAt(44, 3), 0x13) << "losing the bar keeps the row's colour";
        EXPECT_EQ(colourRow(4), "->" + std::string(26, '+') + "<-");
    });
    m().key(kEnter);  // 14h
    m().step([&] {
        EXPECT_EQ(colourScheme[kSlotDesktop], 0x14);
        // While the dialog is still open, the desktop outside it already shows the chosen 14h.
        EXPECT_EQ(charAt(0, 5), 0xB0);
        EXPECT_EQ(attrAt(0, 5), 0x14) << "the desktop is repainted at once";
        // The desktop repaint would cover the window, so the dialog is drawn again over it; (4,2)
        // is the frame's top-left cell.
        EXPECT_EQ(attrAt(4, 2), 0x71) << "the dialog stands over it again";
    });
    m().key(kEsc);
    colourDialog();
    // Choosing a colour marks the settings changed, and the final Esc keeps that mark.
    EXPECT_EQ(settingsChanged, 1);
    EXPECT_EQ(attrAt(40, 12), 0x14) << "the dialog is gone, the new desktop stays";
}

TEST_F(SettingsDialogsTest, MenuBorderReopensTheWindowInItsNewColour) {
    // Two Downs from Desktop reach the third slot, Menu Border, whose list starts at its 71h; one
    // more Down and Enter pick 72h.
    m().keys({kDown, kDown, kEnter});  // Menu Border, 71h
    m().keys({kDown, kEnter});         // 72h
    m().step([&] {
        EXPECT_EQ(colourScheme[kSlotMenuBorder], 0x72);
        // The frame corner keeps its character and is redrawn in the new colour, which shows the
        // window was reopened.
        EXPECT_EQ(charAt(4, 2), 0xC9);
        EXPECT_EQ(attrAt(4, 2), 0x72);
    });
    m().key(kEsc);
    colourDialog();
}

TEST_F(SettingsDialogsTest, EscInTheColourListChangesNothing) {
    const std::string before = snapshot();
    // Six Downs reach Edit Border and Enter opens its samples; the first Esc leaves the samples
    // unchosen, the second leaves the dialog.
    m().keys({kDown, kDown, kDown, kDown, kDown, kDown, kEnter});  // Edit Border
    m().key(kEsc);
    m().key(kEsc);
    colourDialog();
    // All kColourSlots entries are compared, so a change to any slot would show.
    EXPECT_EQ(std::memcmp(colourScheme, defaultColourScheme, kColourSlots), 0);
    EXPECT_EQ(settingsChanged, 0);
    // The status and key-help rows are redrawn by the dialog; the rest is as it was.
    const size_t rowBytes = 80 * 2;
    EXPECT_TRUE(snapshot().substr(rowBytes, 23 * rowBytes) ==
                before.substr(rowBytes, 23 * rowBytes));
}

TEST_F(SettingsDialogsTest, SetColorsAsDefaultRestoresEverySlotAndEnds) {
    colourScheme[kSlotDesktop] = 0x21;
    colourScheme[kSlotHelp] = 0x07;
    // Two slots are changed and the desktop repainted in 21h, so restoring the defaults must
    // repaint it.
    fillDesktop();
    m().key(kEnd);
    // End moves the bar to the last entry on row 20.
    m().step([&] { EXPECT_EQ(row(20, 5, 32), "           Set Colors As Default"); });
    m().key(kEnter);
    colourDialog();
    EXPECT_EQ(std::memcmp(colourScheme, defaultColourScheme, kColourSlots), 0);
    EXPECT_EQ(attrAt(40, 12), 0x13) << "the desktop in its default colour";
    EXPECT_EQ(attrAt(0, 0), 0x70) << "and the title line";
    // Restoring the defaults leaves settingsChanged at 0 here.
    EXPECT_EQ(settingsChanged, 0) << "the main menu marks the change, not the dialog";
}

// On a terminal of 24 rows the dialog keeps its rows 3-22 (1-based) and its
// shadow on row 23; the key-help line below stays whole.
class SettingsDialogsShortScreenTest : public SettingsDialogsTest {
  protected:
    // On 24 rows the dialog must stop one row higher than on 25.
    SettingsDialogsShortScreenTest() : SettingsDialogsTest(24) {}
};

TEST_F(SettingsDialogsShortScreenTest, ColourDialogFitsAboveTheKeyHelpLine) {
    std::string slots, colours, samples;
    m().step([&] {
        slots = screenText(0, 0, 79, 23);
        // Desktop (.), list (n), frame (w), shadow (s), key-help line in Bottom
        // String (n, the same 70h).
        colours = attributeMap(0, 19, 79, 23, {{0x13, '.'}, {0x70, 'n'}, {0x71, 'w'}, {0x08, 's'}});
    });
    m().key(kEnter);  // Desktop: the sample list beside the slots
    // Enter on Desktop opens the sample list, captured while the slot list is still shown beside
    // it.
    m().step([&] { samples = screenText(0, 0, 79, 23); });
    m().key(kEsc);
    // The first Esc closes the sample list and the second closes the dialog, so colourDialog
    // returns with its script used up.
    m().key(kEsc);
    colourDialog();
    // Row 0 is the title line, row 1 desktop, rows 2 and 21 the frame, rows 3-20 the 18 entries,
    // row 22 the shadow and row 23 the key-help line, all within 24 rows.
    EXPECT_EQ(slots,
              " MORVANTE Version 2.0                      │ 600k Free │ Ovr │ 13.12.26 │ 14:30 \n"
              "░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░\n"
              "░░░░╔════════════════════════════════════════════════════════════════════╗░░░░░░\n"
              "░░░░║           Desktop                                                  ║░░░░░░\n"
              "░░░░║           Bottom String                                            ║░░░░░░\n"
              "░░░░║   Menu    Border                                                   ║░░░░░░\n"
              "░░░░║   Menu    Title                                                    ║░░░░░░\n"
              "░░░░║   Menu    Normal                                                   ║░░░░░░\n"
              "░░░░║   Menu    Selected                                                 ║░░░░░░\n"
              "░░░░║   Edit    Border                                                   ║░░░░░░\n"
              "░░░░║   Edit    Normal Active Str.                                       ║░░░░░░\n"
              "░░░░║   Edit    Normal Coment Str.                                       ║░░░░░░\n"
              "░░░░║   Edit    Selected Active Str.                                     ║░░░░░░\n"
              "░░░░║   Edit    Selected Coment Str.                                     ║░░░░░░\n"
              "░░░░║   Edit    Edit String                                              ║░░░░░░\n"
              "░░░░║   Edit    Info                                                     ║░░░░░░\n"
              "░░░░║   Edit    Save File Window                                         ║░░░░░░\n"
              "░░░░║   Tools   Border                                                   ║░░░░░░\n"
              "░░░░║   Tools   Text                                                     ║░░░░░░\n"
              "░░░░║   Help                                                             ║░░░░░░\n"
              "░░░░║           Set Colors As Default                                    ║░░░░░░\n"
              "░░░░╚════════════════════════════════════════════════════════════════════╝░░░░░░\n"
              "░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░\n"
              " F1-Help                                                             Alt-X-Exit \n");
    // Rows 19-20 show the list in 70h from column 5 with the frame's 71h around it and shadow at
    // columns 74-75; row 21 is the bottom frame; row 22 is the shadow, shifted two columns right;
    // row 23 is the key-help line.
    EXPECT_EQ(colours,
              "....wnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwss....\n"
              "....wnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwss....\n"
              "....wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwss....\n"
              "......ssssssssssssssssssssssssssssssssssssssssssssssssssssssssssssssssssssss....\n"
              "nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn\n");
    // The samples stand in columns 44-69 beside every slot row, with the bar's arrows on the
    // Desktop row, which was chosen.
    EXPECT_EQ(samples,
              " MORVANTE Version 2.0                      │ 600k Free │ Ovr │ 13.12.26 │ 14:30 \n"
              "░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░\n"
              "░░░░╔════════════════════════════════════════════════════════════════════╗░░░░░░\n"
              "░░░░║           Desktop                   ->++++++++++++++++++++++++++<- ║░░░░░░\n"
              "░░░░║           Bottom String               **************************   ║░░░░░░\n"
              "░░░░║   Menu    Border                      **************************   ║░░░░░░\n"
              "░░░░║   Menu    Title                       **************************   ║░░░░░░\n"
              "░░░░║   Menu    Normal                      **************************   ║░░░░░░\n"
              "░░░░║   Menu    Selected                    **************************   ║░░░░░░\n"
              "░░░░║   Edit    Border                      **************************   ║░░░░░░\n"
              "░░░░║   Edit    Normal Active Str.          **************************   ║░░░░░░\n"
              "░░░░║   Edit    Normal Coment Str.          **************************   ║░░░░░░\n"
              "░░░░║   Edit    Selected Active Str.        **************************   ║░░░░░░\n"
              "░░░░║   Edit    Selected Coment Str.        **************************   ║░░░░░░\n"
              "░░░░║   Edit    Edit String                 **************************   ║░░░░░░\n"
              "░░░░║   Edit    Info                        **************************   ║░░░░░░\n"
              "░░░░║   Edit    Save File Window            **************************   ║░░░░░░\n"
              "░░░░║   Tools   Border                      **************************   ║░░░░░░\n"
              "░░░░║   Tools   Text                        **************************   ║░░░░░░\n"
              "░░░░║   Help                                **************************   ║░░░░░░\n"
              "░░░░║           Set Colors As Default       **************************   ║░░░░░░\n"
              "░░░░╚════════════════════════════════════════════════════════════════════╝░░░░░░\n"
              "░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░\n"
              " F1-Help                                                             Alt-X-Exit \n");
}

}  // namespace

}  // namespace app
