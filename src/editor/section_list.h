// The section menu: the document's sections with their line numbers, offered before
// the editing loop starts so that the user can jump straight to one.
#pragma once

#include <cstdint>
#include <span>

#include "editor/sections.h"
#include "widgets/menu_list.h"

namespace editor {

// A list over section records it does not own.
class SectionList : public widgets::MenuList {
  public:
    SectionList(int16_t x1, int16_t y1, int16_t x2, int16_t y2, const SectionRecord* records,
                int32_t count);

    // " name padded to 40│ line  "; a row without a record keeps the column rule.
    void formatItem(const void* item, char* buffer) override;
    const void* itemAt(int32_t index) override;

  private:
    const SectionRecord* records_;
};

// Shows the menu over the sections in a window of its own. The chosen record's
// index, or -1 for Esc.
int32_t chooseSection(std::span<const SectionRecord> sections);

}  // namespace editor
