/*
 * Builds a menu of section rows and runs it in a framed window of its own, returning the index of
 * the chosen section. SectionList turns each borrowed record into one row (name, column rule, line
 * number), and itemAt gives the menu a pointer into those records. chooseSection sizes the list by
 * the number of sections, opens the window and then runs the menu. The window's redraw callback
 * refits and repaints the list, but only once the `running` flag is set just before the loop.
 */
#include "editor/section_list.h"

#include <algorithm>
#include <cstdio>

#include "screen/colour_scheme.h"
#include "screen/screen_model.h"
#include "screen/windows.h"
#include "widgets/help_context.h"

namespace editor {

using widgets::helpContext;
using widgets::kHelpSectionMenu;

using screen::colourScheme;
using screen::kSlotMenuBorder;
using screen::kSlotMenuNormal;
using screen::kSlotMenuSelected;
using screen::SavedWindow;
using screen::screenRows;
using screen::slotBackground;
using screen::slotForeground;

namespace {

constexpr int16_t kListWidth = 54;
constexpr int16_t kHalfWindowWidth = 28;
constexpr uint8_t kColumnRule = 0xB3;  // code page 437 light vertical line

}  // namespace

SectionList::SectionList(int16_t x1, int16_t y1, int16_t x2, int16_t y2,
                         const SectionRecord* records, int32_t number)
    : MenuList(x1, y1, x2, y2), records_(records) {
    setCount(number);
}

void SectionList::formatItem(const void* item, char* buffer) {
    if (!item) {
        // The 41 blanks put the rule in the same column as a record row, which has one space and
        // then a 40-wide name.
        std::snprintf(buffer, 256, "%41s%c%5s", "", kColumnRule, "");
        return;
    }
    const auto* record = static_cast<const SectionRecord*>(item);
    // A name holds at most 39 characters, so it always fits the 40-wide field.
    std::snprintf(buffer, 256, " %-40s%c %4u  ", record->name, kColumnRule,
                  static_cast<unsigned>(record->line));
}

const void* SectionList::itemAt(int32_t index) {
    return &records_[index];
}

int32_t chooseSection(std::span<const SectionRecord> sections) {
    const auto number = static_cast<int32_t>(sections.size());
    // As many rows as there are sections, at most six less than the screen has.
    const auto rows = [number] {
        // rows() is worked out again on each call, so the placement and the redraw use screenRows
        // as it is at that moment; for example, 30 sections on a 25-row screen give min(30, 19) =
        // 19 rows.
        return static_cast<int16_t>(std::min<int32_t>(number, screenRows - 6));
    };
    SectionList menu(1, 1, kListWidth, rows(), sections.data(), number);
    menu.setColours(colourScheme[kSlotMenuSelected], colourScheme[kSlotMenuNormal]);
    bool running = false;  // the list draws itself when its loop starts
    const auto placement = [rows] {
        // With 19 rows, half is 9 and the window spans -10 to 10 vertically, one row of frame
        // beyond the list on each side.
        const int half = rows() / 2;
        return screen::aroundHalves(-kHalfWindowWidth, -half - 1, kHalfWindowWidth, half + 1)();
    };
    const screen::WindowGuard window(placement,
                                     {.foreground = slotForeground(kSlotMenuBorder),
                                      .background = slotBackground(kSlotMenuBorder)},
                                     [&menu, &running, rows](SavedWindow) {
                                         if (!running) return;
                                         // The list is refitted before drawing because the row
                                         // count may have changed since it was built.
                                         menu.setBottom(rows());
                                         menu.fitToRows();
                                         menu.drawAll();
                                         menu.paintRow(static_cast<int16_t>(menu.barRow()),
                                                       menu.barAttr());
                                     });
    running = true;
    // This is set before the run so that help asked for inside the menu is the section menu's
    // help.
    helpContext = kHelpSectionMenu;
    // The header's -1 for Esc is what this subtraction gives when run returns 0.
    return menu.run(0) - 1;
}

}  // namespace editor
