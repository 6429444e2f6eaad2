/*
 * Turns a line diff into coloured text rows and shows them in a scrolling window.
 */
#include "doc/changes_window.h"

#include <vector>

#include "doc/line_diff.h"
#include "screen/colour_scheme.h"
#include "widgets/help_context.h"
#include "widgets/text_rows_window.h"

namespace doc {

namespace {

// The rows' background comes from this same slot, so coloured rows match the window.
constexpr int kWindowSlot = screen::kSlotMenuNormal;
constexpr uint8_t kLightRed = 12, kLightGreen = 10;

// A removed or added row in its own foreground on the window's background.
screen::Attribute rowColour(DiffRow::Kind kind) {
    if (kind != DiffRow::Kind::kRemoved && kind != DiffRow::Kind::kAdded) return 0;
    const auto background = static_cast<uint8_t>(screen::slotBackground(kWindowSlot));
    // Background in the high nibble, foreground in the low: background 1 and a removed row give
    // 0x1C.
    return static_cast<screen::Attribute>(
        background << 4 | (kind == DiffRow::Kind::kRemoved ? kLightRed : kLightGreen));
}

}  // namespace

void showChanges(const std::string& title, std::span<const char* const> before,
                 std::span<const char* const> after) {
    std::vector<widgets::TextRow> rows;
    for (const DiffRow& row : diffLines(before, after))
        rows.push_back({diffRowText(row), rowColour(row.kind)});
    // An empty diff would open an empty window, so one explanatory row is shown instead.
    if (rows.empty()) rows.push_back({"No changes: the lines are alike", 0});
    widgets::runTextRows(
        {title.c_str(), kWindowSlot, screen::kSlotMenuSelected, widgets::kHelpChanges}, rows);
}

}  // namespace doc
