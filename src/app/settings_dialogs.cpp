/*
 * Runs the two settings dialogs, the GoldEd path and the colours. Both take their window's colours
 * from a colour slot through openSlotWindow, and both set helpContext before each edit or list
 * run. The path dialog sets settingsChanged, tidies the path and hands it to addGoldEdFiles only
 * after an edit that returns nonzero. The colour dialog loops between a list of slots and a list
 * of colour samples, writing each choice into colourScheme. For some slots it closes and reopens
 * its window so the window is drawn again in the new scheme.
 */
#include "app/settings_dialogs.h"

#include <cstring>
#include <utility>

#include "app/colour_sample_list.h"
#include "app/settings_file.h"
#include "doc/file_table.h"
#include "platform/ascii_case.h"
#include "screen/colour_scheme.h"
#include "screen/screen_model.h"
#include "screen/windows.h"
#include "widgets/desktop.h"
#include "widgets/help_context.h"
#include "widgets/input_field.h"
#include "widgets/menu_list.h"
#include "widgets/status_line.h"

namespace app {

using doc::addGoldEdFiles;

using widgets::drawTitleLine;
using widgets::fillDesktop;
using widgets::forceStatusRedraw;
using widgets::helpContext;
using widgets::InputField;
using widgets::kHelpColourSamples;
using widgets::kHelpColourSlots;
using widgets::kHelpGoldEdPath;
using widgets::RecordList;
using widgets::textValue;

using screen::colourScheme;
using screen::colourSlotNames;
using screen::drawWindowTitle;
using screen::kColourSlots;
using screen::kCursorHidden;
using screen::kCursorShown;
using screen::kSlotBottomString;
using screen::kSlotDesktop;
using screen::kSlotMenuBorder;
using screen::kSlotMenuNormal;
using screen::kSlotMenuSelected;
using screen::kSlotToolsBorder;
using screen::kSlotToolsText;
using screen::openWindow;
using screen::resetColourScheme;
using screen::SavedWindow;
using screen::setCursorType;
using screen::slotBackground;
using screen::slotForeground;

namespace {

// The frame's foreground and background come from the given slot; the painter, empty by default,
// is moved on to openWindow.
SavedWindow openSlotWindow(const screen::Placement& placement, int slot,
                           screen::Painter painter = {}) {
    return openWindow(placement,
                      {.foreground = slotForeground(slot), .background = slotBackground(slot)},
                      std::move(painter));
}

// The field hands the path back padded with blanks: cut it, end it with a
// backslash and upper-case it. A path that fills all 131 characters has no room
// left for the backslash; it is kept as typed rather than cut.
void tidyGoldEdPath() {
    // The field pads the text with spaces. Only the blanks around the path go: a
    // Linux folder name may hold spaces of its own.
    size_t length = std::strlen(goldEdPath);
    while (length > 0 && goldEdPath[length - 1] == ' ') goldEdPath[--length] = '\0';
    // Example: "  C:\GOLDED  " loses its trailing blanks (length 11), then its 2 leading ones. The
    // move copies 11-2+1 = 10 bytes, the NUL included, leaving "C:\GOLDED" at length 9; a
    // backslash is then added.
    const size_t leading = std::strspn(goldEdPath, " ");
    std::memmove(goldEdPath, goldEdPath + leading, length - leading + 1);
    length -= leading;
    // An empty path becomes a single backslash. At 131 characters, length+1 is 132, the array's
    // size, so no backslash is added.
    if ((length == 0 || goldEdPath[length - 1] != '\\') && length + 1 < sizeof goldEdPath) {
        goldEdPath[length] = '\\';
        goldEdPath[length + 1] = '\0';
    }
    platform::asciiUpperInPlace(goldEdPath);
}

}  // namespace

void goldEdPathDialog() {
    InputField field;
    field.addField({.x = 2,
                    .y = 1,
                    .width = 131,
                    .visible = 74,
                    .fg = slotForeground(kSlotToolsText),
                    .bg = slotBackground(kSlotToolsText)},
                   textValue(goldEdPath));
    const screen::WindowGuard window(openSlotWindow(
        screen::aroundHalves(-38, -2, 38, 0), kSlotToolsBorder, [](SavedWindow opened) {
            drawWindowTitle(opened, R"( Set Full Path to GoldEd (for Example C:\T_MAIL\GOLDED\) )",
                            slotForeground(kSlotToolsBorder), slotBackground(kSlotToolsBorder));
        }));
    setCursorType(kCursorShown);
    helpContext = kHelpGoldEdPath;
    // Only a nonzero result counts as a change; the path is tidied before addGoldEdFiles reads it.
    if (field.edit() != 0) {
        settingsChanged = 1;
        tidyGoldEdPath();
        addGoldEdFiles(goldEdPath);
    }
    setCursorType(kCursorHidden);
}

void colourDialog() {
    // The 17 slot names and the reset command, 30-byte records.
    char names[kColourSlots + 1][30];
    for (int slot = 0; slot < kColourSlots; ++slot) std::strcpy(names[slot], colourSlotNames[slot]);
    std::strcpy(names[kColourSlots], "Set Colors As Default");
    RecordList elements(1, 1, 32, 18, names, sizeof names[0], kColourSlots + 1);
    elements.setColours(colourScheme[kSlotMenuSelected], colourScheme[kSlotMenuNormal]);
    ColourSampleList colours;
    // Which of the two lists runs: both are drawn again after a change of size.
    bool choosing = false, sampling = false;
    // The painter reads choosing and sampling by reference, so a redraw draws whichever list is
    // running at that moment.
    const auto openDialog = [&] {
        // Columns 5-74, rows 3-22 on the 80 x 25 screen.
        return openSlotWindow(screen::aroundHalves(-35, -9, 34, 10), kSlotMenuBorder,
                              [&](SavedWindow) {
                                  if (choosing) elements.drawAll();
                                  if (sampling) colours.drawAll();
                              });
    };
    screen::WindowGuard window(openDialog());
    for (;;) {
        forceStatusRedraw();
        helpContext = kHelpColourSlots;
        choosing = true;
        const int n = elements.run(0);
        // Result 0 ends the dialog; results 1 to 17 pick slot n-1; result 18, the last record, is
        // the reset command.
        if (n == 0) return;
        if (n == kColourSlots + 1) {
            // The window is closed first, so the desktop and title line are redrawn in the reset
            // colours without the dialog over them, and it is not reopened.
            window.close();
            resetColourScheme();
            fillDesktop();
            drawTitleLine();
            return;
        }
        const int slot = n - 1;
        helpContext = kHelpColourSamples;
        sampling = true;
        // The sample list starts at the slot's current colour. It returns that colour plus one, or
        // 0 when nothing was chosen, so 0 leaves the slot unchanged.
        const int c = colours.run(colourScheme[slot]);
        sampling = false;
        if (c != 0) {
            settingsChanged = 1;
            colourScheme[slot] = static_cast<uint8_t>(c - 1);
            // For slots numbered up to kSlotMenuSelected, the window is closed and then reopened
            // in the changed scheme. In between, the desktop is refilled for kSlotDesktop, and the
            // title line is redrawn for kSlotDesktop or kSlotBottomString.
            if (slot <= kSlotMenuSelected) {
                window.close();
                if (slot == kSlotDesktop) fillDesktop();
                if (slot == kSlotDesktop || slot == kSlotBottomString) drawTitleLine();
                window = screen::WindowGuard(openDialog());
            }
        }
        // The slot list's colours are set again on every pass, because the last change may have
        // been to either menu slot.
        elements.setColours(colourScheme[kSlotMenuSelected], colourScheme[kSlotMenuNormal]);
    }
}

}  // namespace app
