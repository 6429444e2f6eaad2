#include "app/editing_screen.h"

#include <cstdio>
#include <string>

#include "app/file_pick_list.h"
#include "doc/file_table.h"
#include "editor/pane_state.h"
#include "screen/colour_scheme.h"
#include "screen/screen_model.h"
#include "screen/text_writers.h"
#include "screen/windows.h"

namespace {

enum EditorResult : int32_t {
    kResultLeave = 1,
    kResultSecondFile = 2,
    kResultSwitchPane = 3,
};

// What run or resume gave back for a file that did not load: the editor has shown
// its error box already.
constexpr int32_t kResultNotLoaded = 0;

// The view's last list row before a split, to give both files the full height back.
int16_t paneBottom = 0;

SavedWindow openPaneWindow(int16_t top, int16_t bottom) {
    return openWindow(1, top, screenColumns, bottom, slotForeground(kSlotEditBorder),
                      slotBackground(kSlotEditBorder), doubleFrame, 0);
}

void writePaneTitle(const EditFile& file, int16_t row) {
    // A name too long for the frame keeps its end, the file's own name.
    const auto room = static_cast<size_t>(screenColumns - 8);
    const std::string title = " " + nameInRoom(file.fileName, room) + " ";
    putText(4, row, title.c_str(), slotForeground(kSlotEditInfo), slotBackground(kSlotEditInfo));
}

void openFullPane(int pane) {
    paneWindow[pane] = openPaneWindow(2, static_cast<int16_t>(screenRows - 1));
    writePaneTitle(*paneFile[pane], 1);
}

// A file that was just split away from its full height keeps its bar visible.
void keepBarInPane(EditFile& file) {
    if (file.barRow() > halfRows - 2) file.setCurrent(file.topItem());
}

// The shared frame row of a split screen: "╠", "═" across, "╣" (code page 437).
void drawSeparator() {
    constexpr char kLeftTee = '\xCC', kDouble = '\xCD', kRightTee = '\xB9';
    std::string separator(1, kLeftTee);
    separator.append(static_cast<size_t>(screenColumns - 2), kDouble);
    separator.push_back(kRightTee);
    putText(0, separatorRow(), separator.c_str(), slotForeground(kSlotEditBorder),
            slotBackground(kSlotEditBorder));
}

void splitScreen() {
    const int16_t hr = halfRows;
    twoPaneMode = 1;
    closeWindow(paneWindow[activePane]);
    paneWindow[activePane] = nullptr;

    EditFile& upper = *paneFile[0];
    EditFile& lower = *paneFile[1];
    paneBottom = upper.y2();
    upper.setBottom(static_cast<int16_t>(paneBottom - (hr - 1)));
    paneWindow[0] = openPaneWindow(2, static_cast<int16_t>(screenRows - hr));
    writePaneTitle(upper, 1);
    selectWindowInterior(paneWindow[0]);
    upper.drawAll();
    keepBarInPane(upper);

    lower.setBottom(static_cast<int16_t>(screenRows - upper.y2() - 5));
    paneWindow[1] =
        openPaneWindow(static_cast<int16_t>(screenRows - hr), static_cast<int16_t>(screenRows - 1));
    writePaneTitle(lower, static_cast<int16_t>(screenRows - 2));
    drawSeparator();
    selectWindowInterior(paneWindow[1]);
    lower.drawAll();
    keepBarInPane(lower);
}

// Result 1: the pane closes. Returns false when it was the last one.
bool leavePane() {
    const int other = 1 - activePane;
    twoPaneMode = 0;
    if (!paneFile[other]) {
        closeWindow(paneWindow[activePane]);
        paneWindow[activePane] = nullptr;
        paneFile[activePane] = nullptr;
        return false;
    }
    paneFile[0]->setBottom(paneBottom);
    paneFile[1]->setBottom(paneBottom);
    paneFile[activePane] = nullptr;
    closeWindow(paneWindow[1]);
    closeWindow(paneWindow[0]);
    paneWindow[0] = paneWindow[1] = nullptr;
    openFullPane(other);
    activePane = static_cast<uint8_t>(other);
    return true;
}

// Result 2: a second file from the pick list. True when the screen was split and
// the new file has the keyboard, so that it starts with run.
bool openSecondFile() {
    if (twoPaneMode) return false;
    const int16_t k = pickFile();
    if (k == 0) return false;
    const int other = 1 - activePane;
    EditFile* file = FileTable[k - 1];
    if (file == paneFile[activePane]) return false;
    if (!file->ensureLoaded()) return false;
    paneFile[other] = file;
    splitScreen();
    activePane = static_cast<uint8_t>(other);
    return true;
}

// The first pane for entry k - 1; the loop ends with false when that pane is
// closed again and no pane is left.
bool editFromPick(int16_t k) {
    paneFile[0] = FileTable[k - 1];
    openFullPane(0);
    selectWindowInterior(paneWindow[0]);
    int32_t result = paneFile[activePane]->run(0);
    for (;;) {
        // A file that does not load gives back 0 on every attempt; asking it again
        // would never end, so its pane closes as if the user had left it.
        if (result == kResultNotLoaded && paneFile[activePane]->notLoaded) result = kResultLeave;
        bool startNew = false;
        switch (result) {
            case kResultLeave:
                if (!leavePane()) return false;
                break;
            case kResultSecondFile:
                startNew = openSecondFile();
                break;
            case kResultSwitchPane:
                if (twoPaneMode) activePane = static_cast<uint8_t>(1 - activePane);
                break;
            default:
                break;
        }
        selectWindowInterior(paneWindow[activePane]);
        result = startNew ? paneFile[activePane]->run(0) : paneFile[activePane]->resume();
    }
}

}  // namespace

int16_t editFiles(int16_t picked) {
    activePane = 0;
    paneFile[0] = paneFile[1] = nullptr;
    twoPaneMode = 0;
    for (;;) {
        const int16_t k = picked ? picked : pickFile();
        picked = 0;
        if (k == 0) return 0;
        const bool loaded = !FileTable[k - 1]->notLoaded;
        editFromPick(k);
        // Back to the main menu once a file was edited; back to the pick list when
        // the file picked could not be loaded.
        if (loaded || !FileTable[k - 1]->notLoaded) return 1;
        activePane = 0;
    }
}
