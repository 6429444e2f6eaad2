// The main menu: the program's hub, a framed list of 13 items in the upper left of
// the desktop that stays open from start-up to the end.
#pragma once

#include <cstdint>

#include "screen/windows.h"
#include "widgets/input_field.h"
#include "widgets/menu_list.h"

namespace app {

constexpr int kMainMenuItems = 13;
constexpr int kMainMenuTextSize = 19;  // 18 characters and a NUL

// The item numbers run returns.
enum MainMenuItem : int32_t {
    kMenuLeft = 0,  // Esc
    kMenuEditFiles = 1,
    kMenuNewFile = 2,
    kMenuBakFiles = 3,
    kMenuMinSection = 4,
    kMenuGoldEdPath = 6,
    kMenuShellProgram = 7,
    kMenuColours = 9,
    kMenuAbout = 11,
    kMenuDosShell = 12,
    kMenuExit = 13,
};

struct MainMenu {
    // The texts are the menu's own storage: items 3 and 4 show the values in place.
    char texts[kMainMenuItems][kMainMenuTextSize] = {};
    widgets::RecordList list;
    screen::SavedWindow window = nullptr;
    // One integer field over minSection where item 4 shows its value.
    widgets::InputField minSectionField;
};

// The one main menu.
MainMenu& mainMenu();

// Opens the menu's window (15, 4)-(34, 18) and sets up the list in it, the texts
// fresh, the bar on the first item.
void openMainMenu();
// Gives minSectionField its one field.
void setUpMinSectionField();
// Writes noBackups ("YES" / "NO ") and minSection ("%2i") into items 3 and 4.
void writeMainMenuValues();
// The menu's loop; returns when the user leaves it (Esc or " Exit       Alt-X ").
void runMainMenu();
// Closes the window and forgets the field (tests start here).
void resetMainMenu();

}  // namespace app
