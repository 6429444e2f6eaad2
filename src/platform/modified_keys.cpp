#include "platform/modified_keys.h"

#include <iterator>

#include "platform/bios_keys.h"
#include "platform/cp437.h"
#include "platform/key_words.h"

namespace platform {

namespace {

using namespace keys;

struct KeyWords {
    uint16_t plain;
    uint16_t shift;  // Shift with a grey key reports the plain word
    uint16_t ctrl;
    uint16_t alt;
};

// Indexed by NamedKey. The Alt words of the grey keys are the enhanced keyboard's.
constexpr KeyWords kNamed[] = {
    {kUp, kUp, kCtrlUp, kAltUp},
    {kDown, kDown, keys::kCtrlDown, keys::kAltDown},
    {kLeft, kLeft, kCtrlLeft, kAltLeft},
    {kRight, kRight, kCtrlRight, kAltRight},
    {kHome, kHome, kCtrlHome, kAltHome},
    {kEnd, kEnd, kCtrlEnd, kAltEnd},
    {kPgUp, kPgUp, kCtrlPgUp, kAltPgUp},
    {kPgDn, kPgDn, kCtrlPgDn, kAltPgDn},
    {kIns, kIns, kCtrlIns, kAltIns},
    {kDel, kDel, kCtrlDel, kAltDel},
    {kCenter, kCenter, kCtrlCenter, kCenter},  // keypad 5: Alt with it gives no word of its own
    {fKey(1), shiftFKey(1), ctrlFKey(1), altFKey(1)},
    {fKey(2), shiftFKey(2), ctrlFKey(2), altFKey(2)},
    {fKey(3), shiftFKey(3), ctrlFKey(3), altFKey(3)},
    {fKey(4), shiftFKey(4), ctrlFKey(4), altFKey(4)},
    {fKey(5), shiftFKey(5), ctrlFKey(5), altFKey(5)},
    {fKey(6), shiftFKey(6), ctrlFKey(6), altFKey(6)},
    {fKey(7), shiftFKey(7), ctrlFKey(7), altFKey(7)},
    {fKey(8), shiftFKey(8), ctrlFKey(8), altFKey(8)},
    {fKey(9), shiftFKey(9), ctrlFKey(9), altFKey(9)},
    {fKey(10), shiftFKey(10), ctrlFKey(10), altFKey(10)},
    {kF11, kShiftF11, kCtrlF11, kAltF11},
    {kF12, kShiftF12, kCtrlF12, kAltF12},
    {kEnter, kEnter, kCtrlEnter, kAltEnter},
    {kTab, kShiftTab, kCtrlTab, kAltTab},
    {kEsc, kEsc, kEsc, kAltEsc},
    {kBackspace, kBackspace, kCtrlBackspace, kAltBackspace},
};
static_assert(std::size(kNamed) == static_cast<size_t>(NamedKey::kBackspace) + 1);

constexpr uint8_t kShift = kLeftShift;

// The Ctrl words of the punctuation keys that have one.
std::optional<uint16_t> ctrlPunctuationWord(uint8_t ch) {
    switch (ch) {
        case '2':
        case '@':
            return kCtrl2;  // Ctrl-2 gives NUL
        case ' ':
            return kSpace;  // Ctrl-Space is a plain space
        case '6':
        case '^':
            return kCtrl6;
        case '-':
        case '_':
            return kCtrlMinus;
        case '[':
        case '{':
            return kCtrlLeftBracket;  // Esc's character, on the [ key
        case '\\':
        case '|':
            return kCtrlBackslash;
        case ']':
        case '}':
            return kCtrlRightBracket;
        default:
            return std::nullopt;
    }
}

}  // namespace

std::optional<NamedKey> keyOfControlChar(uint8_t ch) {
    switch (ch) {
        case kCharEnter:
            return NamedKey::kEnter;
        case kCharTab:
            return NamedKey::kTab;
        case kCharEsc:
            return NamedKey::kEsc;
        case kCharBackspace:
        case kCharDelete:
            return NamedKey::kBackspace;
        default:
            return std::nullopt;
    }
}

uint8_t xtermModifiers(int parameter) {
    const int bits = parameter - 1;
    if (bits <= 0) return 0;
    uint8_t mods = 0;
    if (bits & 1) mods |= kShift;
    if (bits & (2 | 8)) mods |= kAltDown;  // Alt, or Meta where a terminal reports it apart
    if (bits & 4) mods |= kCtrlDown;
    return mods;
}

KeyStroke namedKeyStroke(NamedKey key, uint8_t modifiers) {
    const KeyWords& w = kNamed[static_cast<int>(key)];
    uint16_t word = w.plain;
    if (modifiers & kAltDown)
        word = w.alt;
    else if (modifiers & kCtrlDown)
        word = w.ctrl;
    else if (modifiers & (kLeftShift | kRightShift))
        word = w.shift;
    return {word, modifiers};
}

std::optional<KeyStroke> characterKeyStroke(char32_t code, uint8_t modifiers) {
    const bool alt = modifiers & kAltDown;
    const bool ctrl = modifiers & kCtrlDown;
    const bool shift = modifiers & (kLeftShift | kRightShift);
    if (code < 0x80) {
        if (auto key = keyOfControlChar(static_cast<uint8_t>(code)))
            return namedKeyStroke(*key, modifiers);
    }
    if (code >= 0x80) {
        // Outside ASCII only the character itself counts; Ctrl and Alt give no word.
        if (alt || ctrl) return std::nullopt;
        const int byte = unicodeToCp437(code);
        if (byte < 0) return std::nullopt;
        return KeyStroke{static_cast<uint16_t>(byte), modifiers};
    }
    if (code < 0x20 || code == 0x7F) return std::nullopt;
    auto ch = static_cast<uint8_t>(code);
    if (alt) {
        if (ch == ' ') return KeyStroke{kSpace, modifiers};
        const uint16_t word = altCharWord(ch);
        if ((word >> 8) == 0) return std::nullopt;
        return KeyStroke{word, modifiers};
    }
    if (ctrl) {
        if (ch >= 'a' && ch <= 'z') return KeyStroke{ctrlLetterWord(ch), modifiers};
        if (ch >= 'A' && ch <= 'Z') return KeyStroke{ctrlLetterWord(ch), modifiers};
        if (auto word = ctrlPunctuationWord(ch)) return KeyStroke{*word, modifiers};
        return std::nullopt;
    }
    // Terminals report Shift with the unshifted letter; the BIOS gives the capital.
    if (shift && ch >= 'a' && ch <= 'z') ch = static_cast<uint8_t>(ch - 'a' + 'A');
    if (isShiftedChar(ch)) modifiers |= kShift;
    return KeyStroke{keyWordForChar(ch), modifiers};
}

std::optional<KeyStroke> plainByteKeyStroke(uint8_t byte) {
    if (byte == kCharCtrlEnter)  // Ctrl-J, and Ctrl-Enter on most terminals
        return namedKeyStroke(NamedKey::kEnter, kCtrlDown);
    if (auto key = keyOfControlChar(byte)) return namedKeyStroke(*key, 0);
    if (byte < kCharSpace) {
        // Ctrl-Space or Ctrl-2 sends NUL; the other control characters are Ctrl
        // with a letter or with the punctuation key that carries them.
        if (byte == 0) return KeyStroke{kCtrl2, kCtrlDown};
        if (byte > kCharCtrlZ)
            return KeyStroke{*ctrlPunctuationWord(static_cast<uint8_t>(byte + '@')), kCtrlDown};
        return KeyStroke{keyWordForChar(byte), kCtrlDown};
    }
    if (byte < kCharDelete)
        return KeyStroke{keyWordForChar(byte), isShiftedChar(byte) ? kShift : uint8_t(0)};
    return std::nullopt;
}

std::optional<KeyStroke> altByteKeyStroke(uint8_t byte) {
    if (auto key = keyOfControlChar(byte); key && key != NamedKey::kEsc)
        return namedKeyStroke(*key, kAltDown);
    if (byte < kCharSpace || byte >= kCharDelete) return std::nullopt;
    const uint8_t shift = isShiftedChar(byte) ? kShift : 0;
    return characterKeyStroke(byte, static_cast<uint8_t>(kAltDown | shift));
}

}  // namespace platform
