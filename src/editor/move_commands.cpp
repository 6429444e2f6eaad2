/*
 * Bar-moving commands for the editor view. Most either set the current line and return kListMoved,
 * or return the scan code of a plain navigation key so that the list's own handling makes the
 * move. With Shift held, Up and Down push a two-byte extended key into the input queue when the
 * next line that way is commented. That repeats the move until an active line is reached.
 */
#include "editor/move_commands.h"

#include "doc/edit_file.h"
#include "doc/line_text.h"
#include "editor/editor_view.h"
#include "editor/sections.h"
#include "platform/backend.h"
#include "platform/key_words.h"
#include "screen/key_reader.h"
#include "widgets/menu_list.h"

namespace editor {

using doc::EditFile;
using doc::isCommented;

using widgets::kListMoved;

using screen::keyboardFlags;
using screen::pushInput;

namespace {

// Read back as the key numbers of the keypad's 8 and 2, which repeat the move. The
// reader keeps only a pointer, so the bytes live for the whole run.
constexpr uint8_t kQueuedUp[] = {keys::kCharExtended, keys::kCharKeypadUp};
constexpr uint8_t kQueuedDown[] = {keys::kCharExtended, keys::kCharKeypadDown};

bool shiftHeld() {
    return (keyboardFlags() & (platform::kLeftShift | platform::kRightShift)) != 0;
}

// False for an index outside 0 to count-1, so at either end of the file nothing is queued and the
// repeat stops.
bool commentedAt(const EditFile& view, int32_t index) {
    return index >= 0 && index < view.count() && isCommented(view.lines()[index]);
}

}  // namespace

int16_t moveUp(EditorView& view, int16_t) {
    if (shiftHeld() && commentedAt(view, view.current() - 1))
        pushInput(kQueuedUp, sizeof kQueuedUp);
    return keys::scanOf(keys::kUp);
}

int16_t moveDown(EditorView& view, int16_t) {
    if (shiftHeld() && commentedAt(view, view.current() + 1))
        pushInput(kQueuedDown, sizeof kQueuedDown);
    return keys::scanOf(keys::kDown);
}

int16_t barToPageTop(EditorView& view, int16_t) {
    view.setCurrent(view.topItem());
    return kListMoved;
}

int16_t barToPageBottom(EditorView& view, int16_t) {
    view.setCurrent(view.topItem() + view.pageRows() - 1);
    return kListMoved;
}

int16_t toFirstLine(EditorView&, int16_t) {
    return keys::scanOf(keys::kHome);
}

int16_t toLastLine(EditorView&, int16_t) {
    return keys::scanOf(keys::kEnd);
}

int16_t nextSection(EditorView& view, int16_t) {
    const int32_t last = view.count() - 1;
    int32_t line = view.current();
    if (line < last && isSectionHeader(view.lines()[line])) ++line;
    while (line < last && !isSectionHeader(view.lines()[line])) ++line;
    view.showAtTop(line);
    return kListMoved;
}

int16_t previousSection(EditorView& view, int16_t) {
    int32_t line = view.current();
    // Likewise it steps off the current header first. With no header above, line ends at -1.
    if (line >= 0 && line < view.count() && isSectionHeader(view.lines()[line])) --line;
    while (line >= 0 && !isSectionHeader(view.lines()[line])) --line;
    // Before the first line: normalisation makes it the first line.
    view.showAtTop(line);
    return kListMoved;
}

}  // namespace editor
