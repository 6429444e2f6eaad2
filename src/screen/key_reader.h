// The one way input reaches the program: readEvent and readKey, with the program's
// own queued input, the hotkey bindings that run inside the wait, the mouse and the
// idle hook.
#pragma once

#include <cstdint>

#include "platform/key_words.h"

namespace screen {

// What readKey delivers: a character; 0 and then the scan code on the next call;
// or 255 for a mouse click.
using KeyCode = uint8_t;

// A key as the keyboard gave it, or a click of the mouse: what readEvent delivers
// whole, and readKey one byte at a time.
struct InputEvent {
    enum class Kind : uint8_t { kKey, kClick };
    Kind kind = Kind::kKey;
    // A key's character; keys::kCharExtended for an extended key, whose scan code
    // is then scanCode.
    uint8_t character = 0;
    uint8_t scanCode = 0;
    // A click: the cell the pointer stood on, 0-based.
    int16_t column = 0;
    int16_t row = 0;

    bool isClick() const { return kind == Kind::kClick; }
    bool isExtended() const { return kind == Kind::kKey && character == keys::kCharExtended; }
    // The number the lists and the editor's table act on: the character, an extended
    // key's scan code, or keys::kCharMouseClick for a click. A character acts like
    // the extended key with the same number.
    uint8_t number() const {
        return isClick() ? keys::kCharMouseClick : isExtended() ? scanCode : character;
    }
};

// The mouse driver as the last poll found it.
struct MouseState {
    uint8_t leftButton = 0;
    uint8_t middleButton = 0;
    uint8_t extraButton = 0;
    // The driver's position in pixels, 8 to a cell, and the cell.
    int16_t x = 0;
    int16_t y = 0;
    int16_t column = 0;
    int16_t row = 0;
};

// The key reader's registers: the key being delivered byte by byte, and the mouse
// and the keyboard as the last poll found them. Only the reader changes them.
struct InputState {
    uint8_t lastChar = 0;  // the character last taken (255 for a click)
    uint8_t lastScan = 0;  // its scan code, when lastChar is 0
    // Bytes of the key last taken still to deliver: while 1 after an extended key's
    // 0, the next readKey gives its scan code.
    uint8_t pending = 0;
    // The key last taken was a click (a 255 typed as a character is none).
    bool lastWasClick = false;
    MouseState mouse;
    uint8_t keyWaiting = 0;     // a key was in the keyboard buffer at the last poll
    uint16_t mousePresent = 0;  // 0xFFFF with a mouse driver, else 0
};

const InputState& inputState();
// A button was down at the last poll (or at the press of a click just read).
bool mouseButtonDown();

using KeyHandler = void (*)();

// The next key or click that no binding takes, whole; the rest of a key readKey has
// begun (the scan code after its 0) comes first.
InputEvent readEvent();
// The same one byte at a time: a character, 0 and then the scan code for an
// extended key, 255 for a click.
KeyCode readKey();
// Pushes bytes the program feeds itself; they are not copied and must outlive
// their reading. Read last-in first-out, each string in order.
int pushInput(const uint8_t* bytes, uint16_t length);
int pushInput(const char* bytes, uint16_t length);
void setIdleHook(void (*hook)());
void waitForAnyKey();
void flushInput();
int pollMouse();
int mouseIn(int16_t left, int16_t top, int16_t right, int16_t bottom);
void mouseReset();
void mouseSetColumnRange(int16_t min, int16_t max);
void mouseSetRowRange(int16_t min, int16_t max);
void mouseShow();
void mouseHide();
int addKeyBinding(uint8_t character, uint8_t scanCode, KeyHandler handler);
int removeKeyBinding(uint8_t character, uint8_t scanCode);
int enableKeyBinding(uint8_t character, uint8_t scanCode);
int disableKeyBinding(uint8_t character, uint8_t scanCode);
// How many binding handlers are running: 1 inside a handler for a key that the
// screen which bound it read, more for a key read by a window that another
// handler (help, the chooser, the questions at the end) opened over that screen.
int keyBindingDepth();

// The BIOS shift-state byte: bits 0-1 Shift, 2 Ctrl, 3 Alt, 7 Insert.
uint8_t keyboardFlags();
// The Ins key just read was a command of its own (the editor inserts a line with
// it): the Insert toggle it flipped goes back, so the Ins/Ovr state stays.
void undoInsertToggle();
// Takes the next key with this BIOS word out of the keyboard buffer, without waiting
// and leaving every other key there for readKey; false when none was typed. For work
// that reads no keys while it runs (a tune) but stops at one.
bool withdrawTypedKey(uint16_t word);

// The next BIOS key word straight from the keyboard buffer, waiting for one:
// no binding, queued input or mouse takes part.
uint16_t readBiosKeyWord();

// Blocks until the terminal sends something (at most a second), after showing
// the screen. The key reader's own wait; also used by loops that wait for a release.
void waitForInput();

// Empties the queue, the bindings and the input state (tests start from here).
void resetKeyReader();

}  // namespace screen
