// The one way input reaches the program: readKey, with the program's own queued
// input, the hotkey bindings that run inside the wait, the mouse and the idle hook.
#pragma once

#include <cstdint>

// What readKey delivers: a character; 0 and then the scan code on the next call;
// or 255 for a mouse click.
using KeyCode = uint8_t;

// Input state of the reader.
extern uint8_t lastChar;
extern uint8_t lastScan;
extern uint8_t pending;

// The result of the last pollMouse.
extern uint8_t leftButton;
extern uint8_t middleButton;
extern uint8_t extraButton;
extern int16_t mouseX;
extern int16_t mouseY;
extern int16_t mouseColumn;
extern int16_t mouseRow;
extern uint8_t keyWaiting;
extern uint16_t mousePresent;

using KeyHandler = void (*)();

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
