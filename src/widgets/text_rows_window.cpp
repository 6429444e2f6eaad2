/*
 * Shows rows in a centred framed window. runTextRows sizes the window from the title and the rows,
 * opens it and switches helpContext. It then runs a TextRowsList, which draws each row in its own
 * colour or the window's, until a choice, and then restores the context and closes the window.
 */
#include "widgets/text_rows_window.h"

#include <algorithm>
#include <cstring>

#include "screen/colour_scheme.h"
#include "screen/text_writers.h"
#include "screen/windows.h"
#include "widgets/help_context.h"
#include "widgets/menu_list.h"

namespace widgets {

using screen::Attribute;
using screen::colourScheme;
using screen::halfColumns;
using screen::halfRows;
using screen::screenColumns;
using screen::screenRows;

namespace {

// Keeps a reference to the caller's rows, which must outlive the list; the count is set once from
// their size.
class TextRowsList : public MenuList {
  public:
    TextRowsList(const std::vector<TextRow>& rows, int16_t width, int16_t height)
        : MenuList(1, 1, width, height), rows_(rows) {
        setCount(static_cast<int32_t>(rows.size()));
    }
    void drawItem(int16_t row, int32_t index) override {
        // A row whose colour is 0 gets the list's normal attribute before the base class draws it.
        const bool own = index >= 0 && index < count() && rows_[static_cast<size_t>(index)].colour;
        screen::setTextAttribute(own ? rows_[static_cast<size_t>(index)].colour : normalAttr());
        MenuList::drawItem(row, index);
    }
    void paintRow(int16_t row, Attribute attr) override {
        // A row left by the bar gets its own colour back.
        const int32_t index = attr == normalAttr() ? lastCurrent() : -1;
        const bool own = index >= 0 && index < count() && rows_[static_cast<size_t>(index)].colour;
        MenuList::paintRow(row, own ? rows_[static_cast<size_t>(index)].colour : attr);
    }
    void formatItem(const void* item, char* buffer) override {
        // A leading space plus the text, padded or cut to the width and copied with its
        // terminator, so buffer needs width + 1 bytes: with width 14, "COMMS" becomes " COMMS" and
        // eight spaces.
        const auto width = static_cast<size_t>(x2()) - static_cast<size_t>(x1()) + 1;
        std::string text = item ? " " + static_cast<const TextRow*>(item)->text : "";
        text.resize(width, ' ');
        std::memcpy(buffer, text.c_str(), width + 1);
    }
    const void* itemAt(int32_t index) override { return &rows_[static_cast<size_t>(index)]; }

  private:
    const std::vector<TextRow>& rows_;
};

}  // namespace

int32_t runTextRows(const TextRowsLook& look, const std::vector<TextRow>& rows) {
    if (rows.empty()) return -1;
    // The title needs its length plus four columns, and a row its length plus two; a 10-character
    // title with rows of up to 6 characters gives width 14.
    size_t longest = std::strlen(look.title) + 4;
    for (const TextRow& r : rows) longest = std::max(longest, r.text.size() + 2);
    // Two columns of frame, one on either side of the desktop; a row of text is
    // at most 255 characters, as every list's.
    const int width = std::min<int>({static_cast<int>(longest), screenColumns - 6, 250});
    const int height = std::min<int>(static_cast<int>(rows.size()), screenRows - 6);
    const auto left = static_cast<int16_t>(halfColumns - width / 2 - 1);
    const auto top = static_cast<int16_t>(halfRows - height / 2 - 1);
    // The frame sits on the columns and rows just outside the text area, from left to left + width
    // + 1.
    screen::SavedWindow window = screen::openWindow(
        left, top, static_cast<int16_t>(left + width + 1), static_cast<int16_t>(top + height + 1),
        screen::slotForeground(look.windowSlot), screen::slotBackground(look.windowSlot),
        screen::doubleFrame, 1);
    screen::drawWindowTitle(window, look.title, screen::slotForeground(look.windowSlot),
                            screen::slotBackground(look.windowSlot));
    // Saved and restored around run, so that help asked for inside the list uses the look's
    // context.
    const uint8_t contextBefore = helpContext;
    helpContext = look.helpContext;
    TextRowsList list(rows, static_cast<int16_t>(width), static_cast<int16_t>(height));
    list.setColours(colourScheme[look.barSlot], colourScheme[look.windowSlot]);
    const int32_t chosen = list.run(0);
    helpContext = contextBefore;
    screen::closeWindow(window);
    return chosen - 1;
}

}  // namespace widgets
