// BIOS key words of a US keyboard: scan code in the high byte, character in the
// low byte, as INT 16h function 00h returns them.
#pragma once

#include <cstdint>

namespace platform {

// Scan codes of the keys the program names.
enum BiosScan : uint8_t {
    kScanEsc = 0x01,
    kScanBackspace = 0x0E,
    kScanTab = 0x0F,
    kScanEnter = 0x1C,
    kScanSpace = 0x39,
    kScanF1 = 0x3B,  // F1..F10 are 3Bh..44h
    kScanHome = 0x47,
    kScanUp = 0x48,
    kScanPgUp = 0x49,
    kScanLeft = 0x4B,
    kScanCenter = 0x4C,
    kScanRight = 0x4D,
    kScanEnd = 0x4F,
    kScanDown = 0x50,
    kScanPgDn = 0x51,
    kScanIns = 0x52,
    kScanDel = 0x53,
    kScanShiftF1 = 0x54,  // ..5Dh
    kScanCtrlF1 = 0x5E,   // ..67h
    kScanAltF1 = 0x68,    // ..71h
    kScanCtrlLeft = 0x73,
    kScanCtrlRight = 0x74,
    kScanCtrlEnd = 0x75,
    kScanCtrlPgDn = 0x76,
    kScanCtrlHome = 0x77,
    kScanAlt1 = 0x78,  // Alt-1..Alt-0 are 78h..81h
    kScanCtrlPgUp = 0x84,
    kScanF11 = 0x85,
    kScanF12 = 0x86,
    kScanCtrlUp = 0x8D,
    kScanCtrlDown = 0x91,
    kScanCtrlIns = 0x92,
    kScanCtrlDel = 0x93,
};

// The word for a character typed without Ctrl or Alt (Shift is implied by the
// character). Characters above 7Fh come with scan code 0, as Alt-numpad entry
// gives them; control characters get the word of their own key where one exists.
uint16_t keyWordForChar(uint8_t ch);

// The scan code of the key that carries a letter, digit or punctuation character
// (unshifted or shifted), or 0.
uint8_t scanCodeOfChar(uint8_t ch);

// True for a character typed with Shift on a US keyboard ('A', '!', ':' ...).
bool isShiftedChar(uint8_t ch);

// Ctrl with a letter: the letter's scan code and the control character (Ctrl-A 1E01).
uint16_t ctrlLetterWord(uint8_t letter);
// Alt with a letter or digit: its scan code and character 0 (Alt-X 2D00, Alt-1 7800).
uint16_t altCharWord(uint8_t ch);

}  // namespace platform
