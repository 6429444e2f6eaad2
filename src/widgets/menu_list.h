// The list loop behind every menu, pick list and the editor view: a rectangle of
// rows in the current text window, a bar on the current item, cursor keys and the
// mouse to move it, Enter or a click to choose, Esc to cancel. What an item looks
// like and what a key means are virtual, for derived lists to replace.
#pragma once

#include <cstdint>

#include "platform/key_words.h"
#include "screen/screen_model.h"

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

    // The selection loop: the chosen item's number (1-based), or 0 on Esc.
    virtual int32_t run(int32_t start);
    virtual void drawItem(int16_t row, int32_t index);
    virtual void drawAll();
    virtual void paintRow(int16_t row, Attribute attr);
    virtual void formatItem(const void* item, char* buffer);
    virtual int16_t translateKey(int16_t key);
    virtual const void* itemAt(int32_t index);

    uint8_t wrap = 0;
    int16_t x1, y1, x2, y2;  // 1-based, relative to the current text window
    int32_t count = 0;
    // Positions are 32-bit so that a document of any length can be shown whole.
    int32_t pageRows = 0;
    int32_t topItem = 0;
    int32_t current = 0;
    int32_t barRow = 1;
    int32_t lastBarRow = 1, lastTopItem = 0, lastCurrent = 0;
    int32_t jumpTarget = 0;
    uint16_t barAttr = 0x4E;
    uint16_t normalAttr = 0x1E;

  protected:
    // What a key's handler leaves the selection loop to do.
    enum class KeyOutcome {
        kMoved,      // normalise the position and redraw what changed
        kUntouched,  // nothing to redraw
        kChosen,     // return the current item
        kCancelled,  // return 0
    };
    using CommandHandler = KeyOutcome (MenuList::*)();

    void computePageRows();
    void normalise();
    void goToEnd();
    // The list's rectangle as 0-based screen cells.
    void screenRect(int& left, int& top, int& right, int& bottom) const;

  private:
    // The handler of a command (a key character, a scan code or a ListCommand);
    // null for a command the list ignores.
    static CommandHandler handlerFor(int16_t command);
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

    const uint8_t* items = nullptr;
    char* blankLine = nullptr;  // x2 - x1 + 1 spaces, owned
    uint16_t itemSize = 0;

  private:
    void buildBlankLine();
};
