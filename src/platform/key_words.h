// Every BIOS key word and key character the program names, written once. A word is
// the scan code in the high byte and the character in the low byte (INT 16h AH=00h);
// the characters are what readKey hands out one byte at a time.
#pragma once

#include <cstdint>

#include "platform/bios_keys.h"

namespace keys {

// The word of an extended key: its scan code and character 0.
constexpr uint16_t scanWord(uint8_t scan) {
    return static_cast<uint16_t>(scan << 8);
}

// ---- characters (the low byte, and readKey's first byte) -----------------------------
constexpr uint8_t kCharExtended = 0;  // an extended key: the scan code follows
constexpr uint8_t kCharCtrlA = 0x01;  // Ctrl-A..Ctrl-Z are 01h..1Ah
constexpr uint8_t kCharBackspace = 0x08;
constexpr uint8_t kCharTab = 0x09;
constexpr uint8_t kCharCtrlEnter = 0x0A;  // Ctrl-Enter and Ctrl-J
constexpr uint8_t kCharEnter = 0x0D;
constexpr uint8_t kCharCtrlY = 0x19;
constexpr uint8_t kCharCtrlZ = 0x1A;
constexpr uint8_t kCharEsc = 0x1B;
constexpr uint8_t kCharSpace = 0x20;
constexpr uint8_t kCharDelete = 0x7F;      // what most terminals send for Backspace
constexpr uint8_t kCharMouseClick = 0xFF;  // readKey's code for a mouse click
constexpr uint8_t kCharKeypadDown = '2';   // keypad Down with Shift (or NumLock on)
constexpr uint8_t kCharKeypadUp = '8';     // keypad Up with Shift (or NumLock on)

// ---- keys with a character ------------------------------------------------------------
constexpr uint16_t kEsc = scanWord(platform::kScanEsc) | kCharEsc;                    // 011B
constexpr uint16_t kBackspace = scanWord(platform::kScanBackspace) | kCharBackspace;  // 0E08
constexpr uint16_t kTab = scanWord(platform::kScanTab) | kCharTab;                    // 0F09
constexpr uint16_t kEnter = scanWord(platform::kScanEnter) | kCharEnter;              // 1C0D
constexpr uint16_t kCtrlEnter = scanWord(platform::kScanEnter) | kCharCtrlEnter;      // 1C0A
constexpr uint16_t kSpace = scanWord(platform::kScanSpace) | kCharSpace;              // 3920
constexpr uint16_t kCtrlA = 0x1E01;
// Ctrl with the punctuation keys that have a control character (Ctrl-2 gives NUL).
constexpr uint16_t kCtrl2 = 0x0300;
constexpr uint16_t kCtrl6 = 0x071E;
constexpr uint16_t kCtrlMinus = 0x0C1F;
constexpr uint16_t kCtrlLeftBracket = 0x1A1B;
constexpr uint16_t kCtrlRightBracket = 0x1B1D;
constexpr uint16_t kCtrlBackslash = 0x2B1C;

// ---- Shift, Ctrl and Alt with the keys above --------------------------------------------
constexpr uint16_t kShiftTab = scanWord(platform::kScanTab);  // 0F00
constexpr uint16_t kCtrlTab = 0x9400;
constexpr uint16_t kAltTab = 0xA500;
constexpr uint16_t kAltEnter = scanWord(platform::kScanEnter);          // 1C00
constexpr uint16_t kAltBackspace = scanWord(platform::kScanBackspace);  // 0E00
constexpr uint16_t kAltEsc = scanWord(platform::kScanEsc);              // 0100
constexpr uint16_t kCtrlBackspace = 0x0E7F;
constexpr uint16_t kAltX = 0x2D00;

// ---- extended keys ------------------------------------------------------------------------
constexpr uint16_t kHome = scanWord(platform::kScanHome);
constexpr uint16_t kUp = scanWord(platform::kScanUp);
constexpr uint16_t kPgUp = scanWord(platform::kScanPgUp);
constexpr uint16_t kLeft = scanWord(platform::kScanLeft);
constexpr uint16_t kCenter = scanWord(platform::kScanCenter);
constexpr uint16_t kRight = scanWord(platform::kScanRight);
constexpr uint16_t kEnd = scanWord(platform::kScanEnd);
constexpr uint16_t kDown = scanWord(platform::kScanDown);
constexpr uint16_t kPgDn = scanWord(platform::kScanPgDn);
constexpr uint16_t kIns = scanWord(platform::kScanIns);
constexpr uint16_t kDel = scanWord(platform::kScanDel);

constexpr uint16_t kCtrlLeft = scanWord(platform::kScanCtrlLeft);
constexpr uint16_t kCtrlRight = scanWord(platform::kScanCtrlRight);
constexpr uint16_t kCtrlEnd = scanWord(platform::kScanCtrlEnd);
constexpr uint16_t kCtrlPgDn = scanWord(platform::kScanCtrlPgDn);
constexpr uint16_t kCtrlHome = scanWord(platform::kScanCtrlHome);
constexpr uint16_t kCtrlPgUp = scanWord(platform::kScanCtrlPgUp);
constexpr uint16_t kCtrlUp = scanWord(platform::kScanCtrlUp);
constexpr uint16_t kCtrlCenter = 0x8F00;
constexpr uint16_t kCtrlDown = scanWord(platform::kScanCtrlDown);
constexpr uint16_t kCtrlIns = scanWord(platform::kScanCtrlIns);
constexpr uint16_t kCtrlDel = scanWord(platform::kScanCtrlDel);

constexpr uint16_t kAltHome = 0x9700;
constexpr uint16_t kAltUp = 0x9800;
constexpr uint16_t kAltPgUp = 0x9900;
constexpr uint16_t kAltLeft = 0x9B00;
constexpr uint16_t kAltRight = 0x9D00;
constexpr uint16_t kAltEnd = 0x9F00;
constexpr uint16_t kAltDown = 0xA000;
constexpr uint16_t kAltPgDn = 0xA100;
constexpr uint16_t kAltIns = 0xA200;
constexpr uint16_t kAltDel = 0xA300;

// ---- function keys: n is 1..10 ----------------------------------------------------------
constexpr uint16_t fKey(int n) {
    return scanWord(static_cast<uint8_t>(platform::kScanF1 + n - 1));
}
constexpr uint16_t shiftFKey(int n) {
    return scanWord(static_cast<uint8_t>(platform::kScanShiftF1 + n - 1));
}
constexpr uint16_t ctrlFKey(int n) {
    return scanWord(static_cast<uint8_t>(platform::kScanCtrlF1 + n - 1));
}
constexpr uint16_t altFKey(int n) {
    return scanWord(static_cast<uint8_t>(platform::kScanAltF1 + n - 1));
}
constexpr uint16_t kF1 = fKey(1), kF2 = fKey(2), kF3 = fKey(3), kF4 = fKey(4), kF5 = fKey(5),
                   kF6 = fKey(6), kF7 = fKey(7), kF8 = fKey(8), kF9 = fKey(9), kF10 = fKey(10);
constexpr uint16_t kShiftF4 = shiftFKey(4), kShiftF7 = shiftFKey(7);
constexpr uint16_t kCtrlF8 = ctrlFKey(8);
constexpr uint16_t kAltF4 = altFKey(4), kAltF8 = altFKey(8);
constexpr uint16_t kF11 = scanWord(platform::kScanF11);
constexpr uint16_t kF12 = scanWord(platform::kScanF12);
constexpr uint16_t kShiftF11 = 0x8700, kShiftF12 = 0x8800;
constexpr uint16_t kCtrlF11 = 0x8900, kCtrlF12 = 0x8A00;
constexpr uint16_t kAltF11 = 0x8B00, kAltF12 = 0x8C00;

// Alt with a digit: Alt-1..Alt-9 are 7800h..8000h, Alt-0 8100h.
constexpr uint16_t altDigit(int digit) {
    return scanWord(static_cast<uint8_t>(platform::kScanAlt1 + (digit + 9) % 10));
}

// The scan code of an extended key word, and its character.
constexpr uint8_t scanOf(uint16_t word) {
    return static_cast<uint8_t>(word >> 8);
}
constexpr uint8_t charOf(uint16_t word) {
    return static_cast<uint8_t>(word & 0xFF);
}

}  // namespace keys
