/*
 * Builds and runs the main menu, which stays open from start-up to the end. openMainMenu fills the
 * texts and opens the window, setUpMinSectionField attaches the number field for Min Section, and
 * writeMainMenuValues writes the BAK and Min Section values into the texts. runMainMenu then
 * loops, dispatching each chosen item through the kActions table until the menu is left or Exit is
 * chosen. The menu lives in the program state; resetMainMenu closes its window and clears its
 * field.
 */
#include "app/main_menu.h"

#include <cstdio>
#include <cstring>
#include <optional>
#include <string>

#include "app/chooser.h"
#include "app/dos_shell.h"
#include "app/editing_screen.h"
#include "app/file_pick_list.h"
#include "app/program_state.h"
#include "app/settings_dialogs.h"
#include "app/settings_file.h"
#include "doc/doc_globals.h"
#include "doc/file_table.h"
#include "editor/editor_settings.h"
#include "screen/colour_scheme.h"
#include "screen/screen_model.h"
#include "widgets/about_box.h"
#include "widgets/help_context.h"

namespace app {

using editor::minSection;

using doc::noBackups;

using widgets::helpContext;
using widgets::kHelpMainMenu;
using widgets::kHelpMinSection;
using widgets::kHelpShellChooser;
using widgets::numberValue;
using widgets::showAbout;

using screen::closeWindow;
using screen::colourScheme;
using screen::doubleFrame;
using screen::kCursorHidden;
using screen::kCursorShown;
using screen::kSlotBottomString;
using screen::kSlotMenuBorder;
using screen::kSlotMenuNormal;
using screen::kSlotMenuSelected;
using screen::kSlotMenuTitle;
using screen::openWindow;
using screen::selectWindowInterior;
using screen::setCursorType;
using screen::slotBackground;
using screen::slotForeground;

namespace {

// The menu stays open from start-up to the end. Put back by resetMainMenu.
MainMenu& menu = programState.mainMenu;

// "─" is character 196; 18 of them make a separator.
#define MENU_SEPARATOR "\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4"

// Items are numbered from 1 in this order, so item n is text n - 1. The BAK files and Min Section
// texts end in blanks that writeMainMenuValues overwrites from column 14.
constexpr char kMenuTexts[kMainMenuItems][kMainMenuTextSize] = {
    " Edit Files       ", " New File         ", " BAK files        ", " Min Section      ",
    MENU_SEPARATOR,       " Path to GoldEd   ", " DosShell Program ", MENU_SEPARATOR,
    " Colors           ", MENU_SEPARATOR,       " About            ", " DosShell     F10 ",
    " Exit       Alt-X ",
};

// Between the frame lines there are 34 - 15 - 1 = 18 columns and 18 - 4 - 1 = 13 rows: one row for
// each of the 13 texts, each 18 characters wide.
constexpr int16_t kLeft = 15, kTop = 4, kRight = 34, kBottom = 18;
constexpr int kValueColumn = 14;  // where items 3 and 4 show their values

void openMenuWindow() {
    menu.window = openWindow(kLeft, kTop, kRight, kBottom, slotForeground(kSlotMenuBorder),
                             slotBackground(kSlotMenuBorder), doubleFrame, 1);
    menu.list.setColours(colourScheme[kSlotMenuSelected], colourScheme[kSlotMenuNormal]);
}

// A file not listed yet is added, and only added; one listed already (under this
// or another name) is opened, with the pick list's bar on its entry.
void newFile() {
    const AddedFile added = addFileThroughChooser();
    if (added.outcome != AddedFile::kListed) return;
    // editFiles counts entries from 1, hence entry + 1, and opens that file without the pick list.
    // The editing screen selects its own windows, so the menu's interior is selected again
    // afterwards.
    editFiles(static_cast<int16_t>(added.entry + 1));
    selectWindowInterior(menu.window);
}

void toggleBackups() {
    // settingsChanged decides whether the settings are written, for example before a DOS shell.
    settingsChanged = 1;
    noBackups = !noBackups;
    // The menu text is rewritten, so the new YES or NO shows at once.
    writeMainMenuValues();
}

void editMinSection() {
    settingsChanged = 1;  // even when Esc leaves the value as it was
    // The cursor shows only while the field is being edited; the menu runs with it hidden.
    setCursorType(kCursorShown);
    helpContext = kHelpMinSection;
    menu.minSectionField.edit();
    setCursorType(kCursorHidden);
    writeMainMenuValues();
}

void chooseShellProgram() {
    helpContext = kHelpShellChooser;
    const std::optional<std::string> chosen =
        chooseFile(kProgramFiles, colourScheme[kSlotMenuBorder], colourScheme[kSlotMenuTitle],
                   colourScheme[kSlotMenuNormal], colourScheme[kSlotMenuSelected]);
    helpContext = kHelpMainMenu;
    // Esc in the chooser leaves shellProgram and settingsChanged as they were. A chosen path is
    // cut to fit shellProgram, and shellProgramSet makes shellCommand run it whenever the file
    // exists.
    if (!chosen) return;
    settingsChanged = 1;
    std::snprintf(shellProgram, sizeof shellProgram, "%s", chosen->c_str());
    shellProgramSet = 1;
}

void changeColours() {
    closeWindow(menu.window);
    menu.window = nullptr;
    colourDialog();
    openMenuWindow();  // the frame and the bar take the new colours at once
    settingsChanged = 1;
}

// Item 1: the editing screen, then the menu's interior is the text window again.
void editFilesItem() {
    editFiles();
    selectWindowInterior(menu.window);
}

using MenuAction = void (*)();

struct MenuEntry {
    int32_t item;
    MenuAction action;
};

// Pairs item numbers with their actions. Exit has no entry because runMainMenu returns on it
// before searching.
constexpr MenuEntry kActions[] = {
    {kMenuEditFiles, editFilesItem},     {kMenuNewFile, newFile},
    {kMenuBakFiles, toggleBackups},      {kMenuMinSection, editMinSection},
    {kMenuGoldEdPath, goldEdPathDialog}, {kMenuShellProgram, chooseShellProgram},
    {kMenuColours, changeColours},       {kMenuAbout, showAbout},
    {kMenuDosShell, dosShell},
};

}  // namespace

MainMenu& mainMenu() {
    return menu;
}

void openMainMenu() {
    std::memcpy(menu.texts, kMenuTexts, sizeof menu.texts);
    openMenuWindow();
    // The list is 18 wide to match the texts, and showAtTop(0) opens it with the bar on Edit
    // Files.
    menu.list.setup(1, 1, 18, kMainMenuItems, menu.texts, kMainMenuTextSize, kMainMenuItems);
    menu.list.showAtTop(0);
    menu.list.setColours(colourScheme[kSlotMenuSelected], colourScheme[kSlotMenuNormal]);
}

void setUpMinSectionField() {
    menu.minSectionField.clearFields();
    // The field covers the two value characters on the fourth row, where Min Section is written.
    menu.minSectionField.addField({.x = 15,
                                   .y = 4,
                                   .width = 2,
                                   .fg = slotForeground(kSlotBottomString),
                                   .bg = slotBackground(kSlotBottomString)},
                                  numberValue(&minSection, -32767, 32767));
}

void writeMainMenuValues() {
    // Three characters are copied, so "NO " also blanks the S of an earlier "YES". A minSection of
    // 5 shows as " 5"; 123 shows only its first two characters, "12".
    std::memcpy(&menu.texts[kMenuBakFiles - 1][kValueColumn], noBackups ? "NO " : "YES", 3);
    char value[8];
    std::snprintf(value, sizeof value, "%2i", minSection);
    std::memcpy(&menu.texts[kMenuMinSection - 1][kValueColumn], value, 2);
}

void runMainMenu() {
    for (;;) {
        helpContext = kHelpMainMenu;
        // Help is reset before each run because actions such as editMinSection and
        // chooseShellProgram change helpContext.
        const int32_t item = menu.list.run(0);
        if (item == kMenuLeft || item == kMenuExit) return;
        for (const MenuEntry& entry : kActions) {
            if (entry.item == item) {
                entry.action();
                break;
            }
        }
        // Separators and anything else do nothing.
    }
}

void resetMainMenu() {
    // The field list is cleared so that setUpMinSectionField can add the field again.
    if (menu.window) closeWindow(menu.window);
    menu.window = nullptr;
    menu.minSectionField.clearFields();
}

}  // namespace app
