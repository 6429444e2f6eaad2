#include "app/editing_screen.h"

#include <cstdio>
#include <string>

#include "app/file_pick_list.h"
#include "app/findings_list.h"
#include "doc/file_table.h"
#include "editor/editor_state.h"
#include "editor/editor_view.h"
#include "screen/colour_scheme.h"
#include "screen/screen_model.h"
#include "screen/text_writers.h"
#include "screen/windows.h"

namespace app {

using editor::editorSession;
using editor::kResultLeave;
using editor::kResultNotLoaded;
using editor::kResultSecondFile;
using editor::kResultSwitchPane;
using editor::Panes;
using editor::separatorRow;

using doc::EditFile;
using doc::fileTable;

using screen::closeWindow;
using screen::doubleFrame;
using screen::halfRows;
using screen::kSlotEditBorder;
using screen::kSlotEditInfo;
using screen::nameInRoom;
using screen::openWindow;
using screen::putText;
using screen::SavedWindow;
using screen::screenColumns;
using screen::screenRows;
using screen::selectWindowInterior;
using screen::slotBackground;
using screen::slotForeground;

namespace {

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
    Panes& panes = editorSession().panes;
    panes.window[pane] = openPaneWindow(2, static_cast<int16_t>(screenRows - 1));
    writePaneTitle(*panes.file[pane], 1);
}

// A file that was just split away from its full height keeps its bar visible: a bar
// below the half pane goes up to the pane's first line.
void keepBarInHalfPane(EditFile& file) {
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
    Panes& panes = editorSession().panes;
    const int16_t hr = halfRows;
    panes.twoPaneMode = 1;
    closeWindow(panes.window[panes.active]);
    panes.window[panes.active] = nullptr;

    EditFile& upper = *panes.file[0];
    EditFile& lower = *panes.file[1];
    panes.fullBottom = upper.y2();
    upper.setBottom(static_cast<int16_t>(panes.fullBottom - (hr - 1)));
    panes.window[0] = openPaneWindow(2, static_cast<int16_t>(screenRows - hr));
    writePaneTitle(upper, 1);
    selectWindowInterior(panes.window[0]);
    upper.drawAll();
    keepBarInHalfPane(upper);

    lower.setBottom(static_cast<int16_t>(screenRows - upper.y2() - 5));
    panes.window[1] =
        openPaneWindow(static_cast<int16_t>(screenRows - hr), static_cast<int16_t>(screenRows - 1));
    writePaneTitle(lower, static_cast<int16_t>(screenRows - 2));
    drawSeparator();
    selectWindowInterior(panes.window[1]);
    lower.drawAll();
    keepBarInHalfPane(lower);
}

// Result 1: the pane closes. Returns false when it was the last one.
bool leavePane() {
    Panes& panes = editorSession().panes;
    const int other = 1 - panes.active;
    panes.twoPaneMode = 0;
    if (!panes.file[other]) {
        closeWindow(panes.window[panes.active]);
        panes.window[panes.active] = nullptr;
        panes.file[panes.active] = nullptr;
        return false;
    }
    panes.file[0]->setBottom(panes.fullBottom);
    panes.file[1]->setBottom(panes.fullBottom);
    panes.file[panes.active] = nullptr;
    closeWindow(panes.window[1]);
    closeWindow(panes.window[0]);
    panes.window[0] = panes.window[1] = nullptr;
    openFullPane(other);
    panes.active = static_cast<uint8_t>(other);
    return true;
}

// Result 2: a second file from the pick list. True when the screen was split and
// the new file has the keyboard, so that it starts with run.
bool openSecondFile() {
    Panes& panes = editorSession().panes;
    if (panes.twoPaneMode) return false;
    const int16_t k = pickFile();
    if (k == 0) return false;
    const int other = 1 - panes.active;
    EditFile* file = fileTable[k - 1];
    if (file == panes.file[panes.active]) return false;
    if (!file->ensureLoaded()) return false;
    panes.file[other] = file;
    splitScreen();
    panes.active = static_cast<uint8_t>(other);
    return true;
}

// The first pane for entry k - 1; the loop ends with false when that pane is
// closed again and no pane is left.
bool editFromPick(int16_t k) {
    Panes& panes = editorSession().panes;
    panes.file[0] = fileTable[k - 1];
    openFullPane(0);
    selectWindowInterior(panes.window[0]);
    int32_t result = startPane(*panes.file[panes.active]);
    for (;;) {
        // A file that does not load gives back 0 on every attempt; asking it again
        // would never end, so its pane closes as if the user had left it.
        if (result == kResultNotLoaded && panes.file[panes.active]->notLoaded)
            result = kResultLeave;
        bool startNew = false;
        switch (result) {
            case kResultLeave:
                if (!leavePane()) return false;
                break;
            case kResultSecondFile:
                startNew = openSecondFile();
                break;
            case kResultSwitchPane:
                if (panes.twoPaneMode) panes.active = static_cast<uint8_t>(1 - panes.active);
                break;
            default:
                break;
        }
        selectWindowInterior(panes.window[panes.active]);
        result =
            startNew ? startPane(*panes.file[panes.active]) : panes.file[panes.active]->resume();
    }
}

}  // namespace

int16_t editFiles(int16_t picked) {
    Panes& panes = editorSession().panes;
    panes.active = 0;
    panes.file[0] = panes.file[1] = nullptr;
    panes.twoPaneMode = 0;
    for (;;) {
        const int16_t k = picked ? picked : pickFile();
        picked = 0;
        if (k == 0) return 0;
        const bool loaded = !fileTable[k - 1]->notLoaded;
        editFromPick(k);
        // Back to the main menu once a file was edited; back to the pick list when
        // the file picked could not be loaded.
        if (loaded || !fileTable[k - 1]->notLoaded) return 1;
        panes.active = 0;
    }
}

}  // namespace app
