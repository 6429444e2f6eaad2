/*
 * Runs the list loop. run positions the list, draws every row, then on each pass paints the bar,
 * saves the position in the last* fields, reads an event, lets the virtual translateKey turn it
 * into a command and dispatches it through a table of member pointers. Handlers change only
 * current_, topItem_ and barRow_; showMove then normalises them and redraws what changed. The bar
 * is a colour change on cells already drawn, while the text of a row comes from drawItem through
 * itemAt and formatItem, which RecordList supplies for an array of fixed-size records.
 */
#include "widgets/menu_list.h"

#include <cstdio>
#include <cstring>

#include "platform/key_words.h"
#include "screen/key_reader.h"
#include "screen/text_writers.h"

namespace widgets {

using screen::Attribute;
using screen::cellAt;
using screen::flushInput;
using screen::getTextInfo;
using screen::inputState;
using screen::mouseButtonDown;
using screen::mouseHide;
using screen::mouseIn;
using screen::mouseShow;
using screen::onScreen;
using screen::putTextInWindow;
using screen::readEvent;
using screen::screenRows;
using screen::setTextAttribute;
using screen::TextInfo;

MenuList::MenuList(int16_t x1, int16_t y1, int16_t x2, int16_t y2)
    : x1_(x1), y1_(y1), x2_(x2), y2_(y2) {}

MenuList::MenuList() : MenuList(1, 1, 80, 24) {}

void MenuList::setRect(int16_t left, int16_t top, int16_t right, int16_t bottom) {
    x1_ = left;
    y1_ = top;
    x2_ = right;
    y2_ = bottom;
}

void MenuList::setBottom(int16_t bottom) {
    y2_ = bottom;
}

void MenuList::setColours(Attribute bar, Attribute normal) {
    barAttr_ = bar;
    normalAttr_ = normal;
}

void MenuList::showAtTop(int32_t index) {
    topItem_ = current_ = index;
    barRow_ = 1;
}

void MenuList::setCurrent(int32_t index) {
    current_ = index;
    // The page stays, so the bar follows the index: topItem 10 and index 12 give bar row 3.
    barRow_ = current_ - topItem_ + 1;
}

void MenuList::fitToRows() {
    computePageRows();
    // The page got shorter than the bar row: keep the bar on the last row and move the top so
    // current stays under it, e.g. pageRows 5, barRow 8, current 20 give barRow 5, topItem 16.
    if (barRow_ > pageRows_) {
        barRow_ = pageRows_;
        topItem_ = current_ - barRow_ + 1;
    }
    normalise();
}

void MenuList::redrawAllRows() {
    // Read as a scroll when the pass ends.
    lastTopItem_ = -1;
}

void MenuList::computePageRows() {
    // Height of the rectangle capped by the count: y1 2, y2 11 and 4 items give 4 rows; an empty
    // list gives 0.
    pageRows_ = y2_ - y1_ + 1;
    if (pageRows_ > count_) pageRows_ = count_;
}

void MenuList::normalise() {
    // First bring current into 0..count-1, then keep it on the page. The two middle checks move
    // only topItem_; they rely on the handler having already pinned the bar to the first or last
    // row, as lineUp and lineDown do.
    if (current_ >= count_) {
        current_ = count_ - 1;
        barRow_ = pageRows_;
        topItem_ = current_ - pageRows_ + 1;
    }
    if (current_ < 0) {
        topItem_ = 0;
        current_ = 0;
        barRow_ = 1;
    }
    if (current_ < topItem_) topItem_ = current_;
    if (topItem_ + pageRows_ - 1 < current_) topItem_ = current_ - pageRows_ + 1;
    // The last page stays full: count 50, pageRows 10, current 48, topItem 45 give topItem 40 and
    // bar row 9.
    if (topItem_ > count_ - pageRows_) {
        topItem_ = count_ - pageRows_;
        barRow_ = current_ - topItem_ + 1;
    }
}

void MenuList::goToEnd() {
    // The last item on the last row of a full page: count 50 and pageRows 10 give current 49,
    // topItem 40, bar row 10.
    current_ = count_ - 1;
    barRow_ = pageRows_;
    topItem_ = current_ - pageRows_ + 1;
}

void MenuList::screenRect(int& left, int& top, int& right, int& bottom) const {
    const TextInfo info = getTextInfo();
    // Window offsets plus 1-based list corners: windowLeft 5 and x1 3 give column 6.
    left = info.windowLeft + x1_ - 2;
    right = info.windowLeft + x2_ - 2;
    top = info.windowTop + y1_ - 2;
    bottom = info.windowTop + y2_ - 2;
}

// ---- the selection loop ---------------------------------------------------------------

MenuList::CommandMethod MenuList::handlerFor(int16_t command) {
    struct Binding {
        int16_t command;
        CommandMethod handler;
    };
    static constexpr Binding kBindings[] = {
        {keys::kCharEnter, &MenuList::choose},
        {keys::kCharEsc, &MenuList::cancel},
        {keys::scanOf(keys::kHome), &MenuList::toFirst},
        {keys::scanOf(keys::kUp), &MenuList::lineUp},
        {keys::scanOf(keys::kPgUp), &MenuList::pageUp},
        {keys::scanOf(keys::kEnd), &MenuList::toLast},
        {keys::scanOf(keys::kDown), &MenuList::lineDown},
        {keys::scanOf(keys::kPgDn), &MenuList::pageDown},
        {kListJump, &MenuList::jump},
        {kListHandled, &MenuList::handledByHook},
        {kListClick, &MenuList::click},
    };
    // Enter and Esc match as characters, cursor keys as scan codes, the rest as ListCommand
    // values; kListMoved has no entry and so falls to the loop's default of kMoved.
    for (const Binding& b : kBindings)
        if (b.command == command) return b.handler;
    return nullptr;
}

int32_t MenuList::run(int32_t start) {
    startAt(start);
    drawAll();
    for (;;) {
        if (count_ > 0) paintRow(static_cast<int16_t>(barRow_), static_cast<Attribute>(barAttr_));
        lastBarRow_ = barRow_;
        lastTopItem_ = topItem_;
        lastCurrent_ = current_;

        // translateKey may let a hook move the position or change the count, so the rows are
        // counted again after it.
        const int16_t command = translateKey(readCommand());
        computePageRows();
        if (count_ == 0) {
            // Nothing to choose: only leaving is possible.
            if (command == keys::kCharEnter || command == keys::kCharEsc) return 0;
            continue;
        }
        const CommandMethod handler = handlerFor(command);
        // Any other key may still have moved the list inside translateKey.
        const KeyOutcome outcome = handler ? (this->*handler)() : KeyOutcome::kMoved;
        // 1-based, so that 0 is left for a cancel.
        if (outcome == KeyOutcome::kChosen) return current_ + 1;
        if (outcome == KeyOutcome::kCancelled) return 0;
        if (outcome == KeyOutcome::kMoved) showMove();
    }
}

void MenuList::startAt(int32_t start) {
    computePageRows();
    // A nonzero start puts that index on the first row; 0 keeps the position of the last run.
    if (start != 0) {
        topItem_ = current_ = start;
        barRow_ = 1;
        normalise();
    } else if (current_ >= count_) {
        // The list has shrunk since it last ran: start on its last item.
        normalise();
    }
}

// The list works on an extended key's scan code.
int16_t MenuList::readCommand() {
    // The mouse pointer is visible only while the loop waits.
    mouseShow();
    lastEvent_ = readEvent();
    mouseHide();
    return lastEvent_.number();
}

void MenuList::showMove() {
    normalise();
    // Unpaint the old bar; the new one is painted at the top of the next pass. drawAll redraws
    // every row in the normal colour.
    if (barRow_ != lastBarRow_)
        paintRow(static_cast<int16_t>(lastBarRow_), static_cast<Attribute>(normalAttr_));
    if (topItem_ != lastTopItem_) drawAll();
}

void MenuList::takeBarAway() {
    paintRow(static_cast<int16_t>(barRow_), static_cast<Attribute>(normalAttr_));
}

MenuList::KeyOutcome MenuList::choose() {
    takeBarAway();
    return KeyOutcome::kChosen;
}

MenuList::KeyOutcome MenuList::cancel() {
    takeBarAway();
    return KeyOutcome::kCancelled;
}

MenuList::KeyOutcome MenuList::toFirst() {
    topItem_ = current_ = 0;
    barRow_ = 1;
    return KeyOutcome::kMoved;
}

MenuList::KeyOutcome MenuList::lineUp() {
    // At the first item current becomes -1, which normalise takes back to 0.
    --current_;
    if (--barRow_ < 1) barRow_ = 1;
    return KeyOutcome::kMoved;
}

MenuList::KeyOutcome MenuList::pageUp() {
    // Moving both by a page keeps the bar row; a top before the first item goes to the very start
    // instead.
    current_ -= pageRows_;
    topItem_ -= pageRows_;
    if (topItem_ < 0) toFirst();
    return KeyOutcome::kMoved;
}

MenuList::KeyOutcome MenuList::toLast() {
    goToEnd();
    return KeyOutcome::kMoved;
}

MenuList::KeyOutcome MenuList::lineDown() {
    // Past the last item current is pulled back by normalise.
    ++current_;
    if (++barRow_ > pageRows_) barRow_ = pageRows_;
    return KeyOutcome::kMoved;
}

MenuList::KeyOutcome MenuList::pageDown() {
    // Reaching the last item goes to the full last page; otherwise normalise keeps the top no
    // further than count - pageRows.
    current_ += pageRows_;
    topItem_ += pageRows_;
    if (current_ >= count_ - 1) goToEnd();
    return KeyOutcome::kMoved;
}

MenuList::KeyOutcome MenuList::jump() {
    topItem_ = current_ = jumpTarget_;
    barRow_ = 1;
    if (current_ >= count_ - 1) goToEnd();
    return KeyOutcome::kMoved;
}

// The key hook did everything, the drawing included.
MenuList::KeyOutcome MenuList::handledByHook() {
    return KeyOutcome::kUntouched;
}

MenuList::KeyOutcome MenuList::click() {
    int left, top, right, bottom;
    screenRect(left, top, right, bottom);
    if (mouseIn(left, top, right, bottom)) {
        // Rows counted from 1 at the rectangle's top: top 4 and mouse row 6 give row 3, the item
        // at topItem + 2.
        const int32_t clickedRow = inputState().mouse.row - top + 1;
        // A click on a row below the last item chooses nothing.
        if (topItem_ + clickedRow - 1 < count_) {
            takeBarAway();
            barRow_ = clickedRow;
            current_ = topItem_ + barRow_ - 1;
            flushInput();
            return KeyOutcome::kChosen;
        }
    }
    // Ignored, but the button is still down: without waiting for its release every
    // read would return the same click again.
    if (mouseButtonDown()) flushInput();
    return KeyOutcome::kMoved;
}

// ---- drawing --------------------------------------------------------------------------

void MenuList::drawItem(int16_t row, int32_t index) {
    char text[256];
    // Rows past the count get no item, so formatItem blanks them.
    const void* item = index == kNoItem ? nullptr : itemAt(index);
    formatItem(item, text);
    putTextInWindow(x1_ - 1, row - 1, text);
}

void MenuList::drawAll() {
    setTextAttribute(static_cast<Attribute>(normalAttr_));
    int32_t index = topItem_;
    // Every row of the rectangle, not only pageRows, so rows below a shortened list are cleared.
    for (int16_t row = y1_; row <= y2_; ++row, ++index)
        drawItem(row, index < count_ ? index : kNoItem);
}

void MenuList::paintRow(int16_t row, Attribute attr) {
    const TextInfo info = getTextInfo();
    // Bar row 1-based within the list to a screen row: windowTop 1, y1 2, row 1 give row 1. Only
    // colours change; the text stays.
    const int screenRow = info.windowTop + y1_ + row - 3;
    const int screenColumn = info.windowLeft + x1_ - 2;
    if (screenRow < 0 || screenRow >= screenRows) return;
    for (int c = 0; c <= x2_ - x1_; ++c)
        if (onScreen(screenRow, screenColumn + c))
            cellAt(screenRow, screenColumn + c).attribute = attr;
}

void MenuList::formatItem(const void* item, char* buffer) {
    if (!item) {
        buffer[0] = '\0';
        return;
    }
    // Up to 255 characters, always terminated, for a 256-byte buffer.
    std::strncpy(buffer, static_cast<const char*>(item), 255);
    buffer[255] = '\0';
}

int16_t MenuList::translateKey(int16_t key) {
    return key;
}

const void* MenuList::itemAt(int32_t) {
    return nullptr;
}

RecordList::RecordList(int16_t x1, int16_t y1, int16_t x2, int16_t y2, const void* items,
                       uint16_t itemSize, int32_t count)
    : MenuList(x1, y1, x2, y2), items(static_cast<const uint8_t*>(items)), itemSize(itemSize) {
    setCount(count);
    buildBlankLine();
}

RecordList::RecordList() : MenuList() {
    buildBlankLine();
}

RecordList::~RecordList() {
    delete[] blankLine;
}

void RecordList::setup(int16_t left, int16_t top, int16_t right, int16_t bottom,
                       const void* records, uint16_t size, int32_t number) {
    setRect(left, top, right, bottom);
    setCount(number);
    items = static_cast<const uint8_t*>(records);
    itemSize = size;
    buildBlankLine();
}

void RecordList::buildBlankLine() {
    delete[] blankLine;
    // An inverted rectangle gives an empty line rather than a negative size.
    const int width = x2() - x1() + 1 > 0 ? x2() - x1() + 1 : 0;
    blankLine = new char[width + 1];
    std::memset(blankLine, ' ', width);
    blankLine[width] = '\0';
}

void RecordList::formatItem(const void* item, char* buffer) {
    if (!item) {
        std::snprintf(buffer, 256, "%s", blankLine);
        return;
    }
    // The record is padded on the left to the list's width; snprintf cuts anything past 255
    // characters.
    std::snprintf(buffer, 256, "%*s", x2() - x1() + 1, static_cast<const char*>(item));
}

const void* RecordList::itemAt(int32_t index) {
    // index times itemSize bytes in: index 3 with 40-byte records starts at byte 120.
    return items + static_cast<size_t>(index) * itemSize;
}

}  // namespace widgets
