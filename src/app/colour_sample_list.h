// The right-hand list of the colours dialog: one row of stars for each of the
// 128 attributes, each row in its own colour. The bar is drawn with characters
// (arrows and plus signs), never with a colour, so every row keeps its own.
#pragma once

#include "widgets/menu_list.h"

namespace app {

class ColourSampleList : public widgets::MenuList {
  public:
    ColourSampleList();

    void drawItem(int16_t row, int32_t index) override;
    void paintRow(int16_t row, screen::Attribute attr) override;
    const void* itemAt(int32_t index) override;
};

}  // namespace app
