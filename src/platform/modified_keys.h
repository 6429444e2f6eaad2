// BIOS key words of keys held with Shift, Ctrl or Alt, as a US keyboard gives them
// through INT 16h. The escape-sequence decoder names a key and its modifiers; these
// tables turn the pair into the word the program expects.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/backend.h"

namespace platform {

// Keys without a character of their own.
enum class NamedKey : uint8_t {
    kUp,
    kDown,
    kLeft,
    kRight,
    kHome,
    kEnd,
    kPgUp,
    kPgDn,
    kIns,
    kDel,
    kCenter,  // keypad 5
    kF1,      // kF1 + n - 1 is Fn, up to F12
    kF2,
    kF3,
    kF4,
    kF5,
    kF6,
    kF7,
    kF8,
    kF9,
    kF10,
    kF11,
    kF12,
    // Keys with a control character of their own, whose modified forms are words of
    // their own too (Ctrl-Enter 1C0A, Shift-Tab 0F00, Alt-Backspace 0E00).
    kEnter,
    kTab,
    kEsc,
    kBackspace,
};

// The key that sends a control character by itself: Enter (CR), Tab, Esc, Backspace
// (BS or DEL). Empty for any other byte; LF is Ctrl-J, which the caller names.
std::optional<NamedKey> keyOfControlChar(uint8_t ch);

// The modifier bits of an xterm key parameter (2 Shift, 3 Alt, 5 Ctrl, ... 8
// Shift+Alt+Ctrl; Meta counts as Alt) as bits of the shift-state byte.
uint8_t xtermModifiers(int parameter);

// The word of a named key: Alt wins over Ctrl, Ctrl over Shift, as in the BIOS.
KeyStroke namedKeyStroke(NamedKey key, uint8_t modifiers);

// The word of a character key reported with its modifiers (CSI u, modifyOtherKeys):
// Unicode code point of the unshifted or shifted key. Empty when the BIOS has no
// word for the combination or code page 437 no byte for the character.
std::optional<KeyStroke> characterKeyStroke(char32_t code, uint8_t modifiers);

// A byte typed without Alt: printable ASCII with its scan code and the Shift bit a
// shifted character needs, control characters as their Ctrl keys (01h Ctrl-A),
// 08h and 7Fh as Backspace. Bytes above 7Fh are not characters here.
std::optional<KeyStroke> plainByteKeyStroke(uint8_t byte);

// A byte that followed ESC within the Alt delay: Alt with that key.
std::optional<KeyStroke> altByteKeyStroke(uint8_t byte);

}  // namespace platform
