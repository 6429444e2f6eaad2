#include "editor/pane_state.h"

#include "screen/screen_model.h"

EditFile* paneFile[2] = {nullptr, nullptr};
SavedWindow paneWindow[2] = {nullptr, nullptr};
uint8_t activePane = 0;
uint8_t twoPaneMode = 0;
uint8_t editorResult = 0;

int16_t separatorRow() {
    return static_cast<int16_t>(screenRows - halfRows - 1);
}

void resetPaneState() {
    paneFile[0] = paneFile[1] = nullptr;
    paneWindow[0] = paneWindow[1] = nullptr;
    activePane = 0;
    twoPaneMode = 0;
    editorResult = 0;
}
