/*
 * Builds and runs the file pick list. Each time it opens, pickFile copies the fileTable names into
 * the list's records, sizes a centred, framed window to the widest name shown, binds F3 and F4 for
 * that run only and returns the chosen entry. The one FilePickList lives in the program state, so
 * its bar and window outlast a single pick, and resetFilePickList can close the window and put the
 * bar back. addFileThroughChooser serves both F3 here and the main menu. addNewFile wraps it and
 * queues an Enter, so that the running list ends with the added or found file as its answer.
 */
#include "app/file_pick_list.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>

#include "app/chooser.h"
#include "app/findings_list.h"
#include "app/program_state.h"
#include "platform/key_words.h"
#include "screen/colour_scheme.h"
#include "screen/key_reader.h"
#include "screen/screen_model.h"
#include "screen/text_writers.h"
#include "screen/windows.h"
#include "widgets/help_context.h"

namespace app {

using doc::addFile;
using doc::fileCount;
using doc::fileTable;
using doc::fileTableFull;
using doc::findEntry;
using doc::showFileTableFull;

using widgets::helpContext;
using widgets::kHelpFileChooser;
using widgets::kHelpFileList;
using widgets::kHelpMainMenu;

using screen::addKeyBinding;
using screen::closeWindow;
using screen::colourScheme;
using screen::doubleFrame;
using screen::drawWindowTitle;
using screen::enableKeyBinding;
using screen::halfColumns;
using screen::halfRows;
using screen::keyBindingDepth;
using screen::kSlotMenuBorder;
using screen::kSlotMenuNormal;
using screen::kSlotMenuSelected;
using screen::kSlotMenuTitle;
using screen::nameInRoom;
using screen::openWindow;
using screen::pushInput;
using screen::removeKeyBinding;
using screen::screenRows;
using screen::slotBackground;
using screen::slotForeground;

namespace {

constexpr int kShortestWidth = 17;  // so that the title fits
const uint8_t kQueuedEnter[] = {keys::kCharEnter};

// A run has one pick list, whose bar is kept from one pick to the next. Put back by
// resetFilePickList.
FilePickList& pickList = programState.pickList;

}  // namespace

FilePickList& filePickList() {
    return pickList;
}

// A row is a blank, the name left-aligned and padded to width characters, and a blank: width + 2 =
// x2() - x1() characters. The snprintf limit of x2() - x1() + 2 leaves room for the terminator. A
// null item gives a blank row.
void FilePickList::formatItem(const void* item, char* buffer) {
    // Padded to two columns less than the list is wide; the longest name still
    // fits whole with its blank on either side.
    const int width = x2() - x1() - 2;
    std::snprintf(buffer, static_cast<size_t>(x2() - x1()) + 2, " %-*s ", width,
                  item ? static_cast<const char*>(item) : "");
}

int16_t FilePickList::translateKey(int16_t key) {
    return key;
}

// The record is copied out so that it can be cut at itemSize (at most 79) without writing into
// names; the text returned is overwritten by the next call.
const void* FilePickList::itemAt(int32_t index) {
    std::memcpy(itemText_, items + static_cast<size_t>(index) * kPickNameSize, kPickNameSize);
    itemText_[std::min<int>(itemSize, kPickNameSize - 1)] = '\0';
    return itemText_;
}

void FilePickList::putBarOn(int32_t index) {
    showAtTop(index);
}

// computePageRows runs first, so that normalise works with the rows of this opening rather than
// those of the last one.
void FilePickList::keepPositionInList() {
    computePageRows();
    normalise();
}

int16_t pickFile() {
    FilePickList& list = pickList;
    // The window's left frame edge, halfColumns - width / 2 - 2, stays on the screen: a
    // name wider than that (an absolute include line, a deep folder picked with F3)
    // is shown by its end.
    const int widest = std::min(2 * (halfColumns - 3) + 1, kPickNameSize - 1);
    // With halfColumns 40, widest is min(75, 79) = 75. A 75-character name puts the left frame
    // edge at 40 - 37 - 2 = 1. Names shorter than 17 still get width 17.
    int width = kShortestWidth;
    for (int i = 0; i < fileCount; ++i) {
        const std::string shown = nameInRoom(fileTable[i]->fileName, static_cast<size_t>(widest));
        width = std::max(width, static_cast<int>(shown.size()));
        std::snprintf(list.names[i], kPickNameSize, "%s", shown.c_str());
    }
    // With 25 screen rows and 30 files, 19 rows show.
    const int rows = std::min<int>(fileCount, screenRows - 6);

    list.window =
        openWindow(static_cast<int16_t>(halfColumns - width / 2 - 2),
                   static_cast<int16_t>(halfRows - rows / 2 - 1),
                   static_cast<int16_t>(halfColumns + width / 2 + 2),
                   static_cast<int16_t>(halfRows + rows / 2 + 1), slotForeground(kSlotMenuBorder),
                   slotBackground(kSlotMenuBorder), doubleFrame, 1);
    drawWindowTitle(list.window, " F3 - New File ", slotForeground(kSlotMenuTitle),
                    slotBackground(kSlotMenuTitle));

    list.setup(1, 1, static_cast<int16_t>(width + 2), static_cast<int16_t>(rows), list.names,
               static_cast<uint16_t>(width + 1), fileCount);
    list.keepPositionInList();
    list.setColours(colourScheme[kSlotMenuSelected], colourScheme[kSlotMenuNormal]);
    // F1 during the list shows the file list's help page.
    helpContext = kHelpFileList;

    const uint8_t f3 = keys::scanOf(keys::kF3);
    const uint8_t f4 = keys::scanOf(keys::kF4);
    // F3 and F4 are bound only for this run and are removed in reverse order after it.
    addKeyBinding(keys::kCharExtended, f3, addNewFile);
    enableKeyBinding(keys::kCharExtended, f3);
    addKeyBinding(keys::kCharExtended, f4, showFindings);
    enableKeyBinding(keys::kCharExtended, f4);
    const uint16_t countBefore = fileCount;
    const int32_t chosen = list.run(0);
    removeKeyBinding(keys::kCharExtended, f4);
    removeKeyBinding(keys::kCharExtended, f3);
    closeWindow(list.window);
    list.window = nullptr;

    // A changed count means F3 added a file at the end during the run. Its number counted from 1
    // is the new count, and it is returned in place of the entry that the queued Enter chose.
    if (fileCount != countBefore) return static_cast<int16_t>(fileCount);
    return static_cast<int16_t>(chosen);
}

AddedFile addFileThroughChooser() {
    if (fileTableFull()) {
        showFileTableFull();
        return {AddedFile::kTableFull, -1};
    }
    helpContext = kHelpFileChooser;
    std::optional<std::string> chosen =
        chooseFile("*.*", colourScheme[kSlotMenuBorder], colourScheme[kSlotMenuTitle],
                   colourScheme[kSlotMenuNormal], colourScheme[kSlotMenuSelected]);
    // Help goes back to the main menu's page on every return from the chooser, whichever caller
    // opened it.
    helpContext = kHelpMainMenu;
    if (!chosen) return {AddedFile::kNothing, -1};
    const int listed = findEntry(chosen->c_str());
    if (listed >= 0) {
        // The bar moves onto the listed entry, so the queued Enter in the pick list chooses it.
        pickList.putBarOn(listed);
        return {AddedFile::kListed, listed};
    }
    // A failed add reports kNothing; a successful one is always the last entry, fileCount - 1.
    if (!addFile(chosen->data())) return {AddedFile::kNothing, -1};
    return {AddedFile::kAdded, fileCount - 1};
}

void addNewFile() {
    // A depth above 1 means a window over the list read the key.
    if (keyBindingDepth() > 1) return;
    if (addFileThroughChooser().outcome == AddedFile::kTableFull) return;
    // Every outcome except a full table queues the Enter. After Esc in the chooser, the list
    // therefore also ends, with the entry under the bar as its result.
    pushInput(kQueuedEnter, sizeof kQueuedEnter);
}

void resetFilePickList() {
    closeWindow(pickList.window);
    pickList.window = nullptr;
    pickList.showAtTop(0);
}

}  // namespace app
