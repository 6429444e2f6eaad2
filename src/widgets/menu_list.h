// The list loop behind every menu, pick list and the editor view: a rectangle of
// rows in the current text window, a bar on the current item, cursor keys and the
// mouse to move it, Enter or a click to choose, Esc to cancel. What an item looks
// like and what a key means are virtual, for derived lists to replace.
#pragma once

#include <cstdint>

#include "platform/key_words.h"
#include "screen/key_reader.h"
#include "screen/screen_model.h"

namespace widgets {

// List commands that are not keys.
enum ListCommand : int16_t {
    kListJump = 250,                     // go to jumpTarget
    kListMoved = 253,                    // the key hook moved the position itself
    kListHandled = 254,                  // the key hook did everything; no refresh
    kListClick = keys::kCharMouseClick,  // readKey's click, as translateKey passes it on
};

// Marks a row without an item in drawItem. Not 65535: with 32-bit positions that
// is an item like any other.
constexpr int32_t kNoItem = -1;

class MenuList {
  public:
    MenuList(int16_t x1, int16_t y1, int16_t x2, int16_t y2);
    MenuList();
    virtual ~MenuList() = default;

    void setRect(int16_t x1, int16_t y1, int16_t x2, int16_t y2);
    // Moves the last row alone: a pane split from the full height or joined again.
    void setBottom(int16_t y2);
    // The bar's colour and that of the other rows (and of every row while drawn).
    void setColours(screen::Attribute bar, screen::Attribute normal);

    // The selection loop: the chosen item's number (1-based), or 0 on Esc.
    virtual int32_t run(int32_t start);
    virtual void drawItem(int16_t row, int32_t index);
    virtual void drawAll();
    virtual void paintRow(int16_t row, screen::Attribute attr);
    virtual void formatItem(const void* item, char* buffer);
    virtual int16_t translateKey(int16_t key);
    virtual const void* itemAt(int32_t index);

    // ---- where the list stands ---------------------------------------------------
    // Positions are 32-bit so that a document of any length can be shown whole.
    int32_t count() const { return count_; }
    int32_t current() const { return current_; }  // the item under the bar
    int32_t topItem() const { return topItem_; }  // the item on the first row
    int32_t barRow() const { return barRow_; }    // 1 for the first row
    // The rows in use: the rectangle's, or fewer when the list is shorter; as the
    // loop last counted them.
    int32_t pageRows() const { return pageRows_; }
    // 1-based, relative to the current text window.
    int16_t x1() const { return x1_; }
    int16_t y1() const { return y1_; }
    int16_t x2() const { return x2_; }
    int16_t y2() const { return y2_; }
    // The list's rectangle as 0-based screen cells, in the current text window.
    void screenRect(int& left, int& top, int& right, int& bottom) const;
    screen::Attribute barAttr() const { return static_cast<screen::Attribute>(barAttr_); }
    screen::Attribute normalAttr() const { return static_cast<screen::Attribute>(normalAttr_); }

    // ---- moving the position, from a key hook or from outside the loop ------------
    // Every one keeps the bar's row at current - topItem + 1. An index outside the
    // list is brought back by the loop when a key hook moved it (or by fitToRows).
    // Shows index on the first row, with the bar on it.
    void showAtTop(int32_t index);
    // Puts the bar on index on the page shown; the page stays where it is.
    void setCurrent(int32_t index);
    // For a list whose loop is not running (the other pane of a split screen): the
    // rows in use counted again, the bar kept on one of them, and the position made
    // valid as the loop would make it, the last page full.
    void fitToRows();
    // The loop draws every row again at the end of this pass, as after a scroll.
    void redrawAllRows();

  protected:
    // What a key's handler leaves the selection loop to do.
    enum class KeyOutcome {
        kMoved,      // normalise the position and redraw what changed
        kUntouched,  // nothing to redraw
        kChosen,     // return the current item
        kCancelled,  // return 0
    };
    using CommandMethod = KeyOutcome (MenuList::*)();

    // The number of items, set by the derived list (a key hook may change it: the
    // loop counts the rows again after every key).
    void setCount(int32_t count) { count_ = count; }
    // The count's own storage, for a reader that must find it at one address for the
    // list's whole life (the crash handler reads a document's count there).
    const int32_t& countStorage() const { return count_; }
    // The item command kListJump goes to.
    void setJumpTarget(int32_t index) { jumpTarget_ = index; }
    // The current item as it was before the key now being handled.
    int32_t lastCurrent() const { return lastCurrent_; }
    void computePageRows();
    void normalise();
    void goToEnd();
    // The key or click the loop read last, whole: translateKey is given its number.
    const screen::InputEvent& lastEvent() const { return lastEvent_; }

  private:
    // The handler of a command (a key character, a scan code or a ListCommand);
    // null for a command the list ignores.
    static CommandMethod handlerFor(int16_t command);
    void startAt(int32_t start);
    int16_t readCommand();
    void showMove();
    // A choice or a cancel takes the bar away before run returns.
    void takeBarAway();

    KeyOutcome choose();
    KeyOutcome cancel();
    KeyOutcome toFirst();
    KeyOutcome lineUp();
    KeyOutcome pageUp();
    KeyOutcome toLast();
    KeyOutcome lineDown();
    KeyOutcome pageDown();
    KeyOutcome jump();
    KeyOutcome handledByHook();
    KeyOutcome click();

    int16_t x1_, y1_, x2_, y2_;
    int32_t count_ = 0;
    int32_t pageRows_ = 0;
    int32_t topItem_ = 0;
    int32_t current_ = 0;
    int32_t barRow_ = 1;
    // The position before the key now being handled, to redraw only what changed.
    int32_t lastBarRow_ = 1, lastTopItem_ = 0, lastCurrent_ = 0;
    int32_t jumpTarget_ = 0;
    uint16_t barAttr_ = 0x4E;
    uint16_t normalAttr_ = 0x1E;
    screen::InputEvent lastEvent_;
};

// A list over an array of fixed-size records it does not own.
class RecordList : public MenuList {
  public:
    RecordList(int16_t x1, int16_t y1, int16_t x2, int16_t y2, const void* items, uint16_t itemSize,
               int32_t count);
    RecordList();
    ~RecordList() override;
    RecordList(const RecordList&) = delete;
    RecordList& operator=(const RecordList&) = delete;

    void setup(int16_t x1, int16_t y1, int16_t x2, int16_t y2, const void* items, uint16_t itemSize,
               int32_t count);

    void formatItem(const void* item, char* buffer) override;
    const void* itemAt(int32_t index) override;

  protected:
    const uint8_t* items = nullptr;
    char* blankLine = nullptr;  // x2 - x1 + 1 spaces, owned
    uint16_t itemSize = 0;

  private:
    void buildBlankLine();
};

}  // namespace widgets
