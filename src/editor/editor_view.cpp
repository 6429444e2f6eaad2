#include "editor/editor_view.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <utility>

#include "doc/line_text.h"
#include "editor/command_table.h"
#include "editor/editor_settings.h"
#include "editor/editor_state.h"
#include "editor/section_list.h"
#include "editor/sections.h"
#include "platform/key_words.h"
#include "screen/colour_scheme.h"
#include "screen/screen_model.h"
#include "screen/text_writers.h"
#include "widgets/help_context.h"

namespace editor {

using doc::EditFile;
using doc::isCommented;

using widgets::helpContext;
using widgets::kHelpEditor;

using screen::Attribute;
using screen::colourScheme;
using screen::getTextInfo;
using screen::kSlotEditBorder;
using screen::kSlotEditInfo;
using screen::kSlotEditNormalActive;
using screen::kSlotEditNormalComment;
using screen::kSlotEditSelectedActive;
using screen::kSlotEditSelectedComment;
using screen::putText;
using screen::screenColumns;
using screen::screenRows;
using screen::setTextAttribute;
using screen::slotBackground;
using screen::slotForeground;

namespace {

// The bar on a line of the block: black on light grey, whatever the slots say.
constexpr Attribute kBlockBarColour = 0x70;
// A block line keeps its foreground on black.
constexpr Attribute kForegroundOnly = 0x0F;
constexpr uint8_t kDoubleHorizontal = 0xCD;  // code page 437 "═"
constexpr int16_t kCounterColumn = 4;
// The section name stands at the right of the frame row, ending two columns short of
// the right end: at column 36 on the 80-column screen.
constexpr int16_t kNameFromRight = 44;
constexpr size_t kNameRule = 43;

// The first row of the current text window, 0-based.
int16_t interiorTop() {
    return static_cast<int16_t>(getTextInfo().windowTop - 1);
}

// A view drawn below the separator is the lower pane of a split screen.
bool drawnInLowerPane() {
    return editorSession().panes.twoPaneMode && interiorTop() > separatorRow();
}

}  // namespace

EditFile* makeEditorView() {
    return new (std::nothrow) EditorView;
}

int32_t EditorView::run(int32_t start) {
    if (!ensureLoaded()) return 0;
    for (;;) {
        const int32_t sectionCount = countSections(lines().all());
        editorSession().sectionDisplayOff = 0;
        std::unique_ptr<SectionRecord[]> table;
        if (sectionCount >= minSection) table.reset(new (std::nothrow) SectionRecord[sectionCount]);
        if (!table) {
            // Too few sections for a menu (or no memory for one): straight to the lines.
            editorSession().sectionDisplayOff = 1;
            helpContext = kHelpEditor;
            return runLines(start);
        }
        const int32_t result = runFromSectionMenu({table.get(), static_cast<size_t>(sectionCount)});
        sections_ = {};
        if (result != 0) return result;
        // Esc from the lines: the menu again, rebuilt, since the lines may have changed.
    }
}

int32_t EditorView::runFromSectionMenu(std::span<SectionRecord> table) {
    fillSectionTable(lines().all(), table);
    sections_ = table;
    const int32_t chosen = chooseSection(sections_);
    if (chosen < 0) return 1;
    helpContext = kHelpEditor;
    const int32_t line = sections_[static_cast<size_t>(chosen)].line;
    showAtTop(line > 0 ? line - 1 : 0);
    computePageRows();
    normalise();
    ending_ = kResultLeave;
    linesDrawn = loopRunning = true;
    const int32_t result = EditFile::run(0);
    loopRunning = false;
    return result != 0 ? ending_ : 0;
}

int32_t EditorView::resume() {
    if (!ensureLoaded()) return 0;
    // The pick list or an error box may have had the keyboard since the last run.
    helpContext = kHelpEditor;
    return runLines(0);
}

EditorResult EditorView::runLines(int32_t start) {
    ending_ = kResultLeave;
    linesDrawn = loopRunning = true;
    EditFile::run(start);
    loopRunning = false;
    return ending_;
}

bool EditorView::inBlock(int32_t index) const {
    return blockState != BlockState::kNone && blockStart <= index && index <= blockEnd;
}

Attribute EditorView::lineColour(int32_t index) const {
    const bool commented = index >= 0 && index < count() && isCommented(lines()[index]);
    const Attribute colour =
        colourScheme[commented ? kSlotEditNormalComment : kSlotEditNormalActive];
    return inBlock(index) ? static_cast<Attribute>(colour & kForegroundOnly) : colour;
}

void EditorView::followBlock() {
    // The bar's line as the list will show it: a command may leave current outside
    // the document for the loop to bring back (a line number of 0 or below, a section
    // search past the first line), and a mark outside it would be read as a line.
    const int32_t last = count() > 0 ? count() - 1 : 0;
    blockEnd = current() < 0 ? 0 : current() > last ? last : current();
    if (blockStart > blockEnd) std::swap(blockStart, blockEnd);
}

void EditorView::drawItem(int16_t row, int32_t index) {
    setTextAttribute(lineColour(index));
    EditFile::drawItem(row, index);
}

void EditorView::drawAll() {
    if (blockState == BlockState::kMarking) followBlock();
    EditFile::drawAll();
}

void EditorView::paintFrameTexts() {
    const int16_t infoFg = slotForeground(kSlotEditInfo);
    const int16_t infoBg = slotBackground(kSlotEditInfo);
    const bool lower = drawnInLowerPane();
    const int16_t counterRow = lower ? separatorRow() : static_cast<int16_t>(interiorTop() + y2());

    char text[64];
    std::snprintf(text, sizeof text, " Line - %4u/%4u ", static_cast<unsigned>(current() + 1),
                  static_cast<unsigned>(count()));
    putText(kCounterColumn, counterRow, text, infoFg, infoBg);
    std::snprintf(text, sizeof text, "[%c]", modified ? '*' : ' ');
    putText(static_cast<int16_t>(screenColumns - 6), counterRow, text, infoFg, infoBg);

    if (editorSession().sectionDisplayOff) return;
    const auto nameColumn = static_cast<int16_t>(screenColumns - kNameFromRight);
    const int16_t nameRow =
        lower ? static_cast<int16_t>(screenRows - 2) : static_cast<int16_t>(interiorTop() - 1);
    char rule[kNameRule + 2];
    rule[0] = ' ';
    std::memset(rule + 1, kDoubleHorizontal, kNameRule);
    rule[kNameRule + 1] = '\0';
    putText(static_cast<int16_t>(nameColumn - 1), nameRow, rule, slotForeground(kSlotEditBorder),
            slotBackground(kSlotEditBorder));

    char name[kFrameNameLength + 2] = "Begin of File";
    const int32_t header = current() < count() ? headerAbove(lines().all(), current()) : -1;
    if (header >= 0) sectionName(lines()[header], name, kFrameNameLength);
    std::strcat(name, " ");
    putText(nameColumn, nameRow, name, infoFg, infoBg);
}

void EditorView::paintRow(int16_t row, Attribute attr) {
    paintFrameTexts();
    if (blockState == BlockState::kMarking) followBlock();
    Attribute colour;
    if (attr == normalAttr()) {
        colour = lineColour(lastCurrent());
    } else if (inBlock(current())) {
        colour = kBlockBarColour;
    } else {
        colour = colourScheme[current() < count() && isCommented(lines()[current()])
                                  ? kSlotEditSelectedComment
                                  : kSlotEditSelectedActive];
    }
    EditFile::paintRow(row, colour);
}

int16_t EditorView::translateKey(int16_t key) {
    const int16_t command = dispatchCommand(*this, {key, lastEvent().isExtended()});
    if (command == kCommandSecondFile || command == kCommandSwitchPane) {
        ending_ = command == kCommandSecondFile ? kResultSecondFile : kResultSwitchPane;
        // Enter ends the list loop: nothing is left to redraw.
        return keys::kCharEnter;
    }
    if (blockState == BlockState::kMarking) {
        followBlock();
        // Forces the loop to redraw every row, so that the block's colours follow the bar.
        redrawAllRows();
    }
    return command;
}

}  // namespace editor
