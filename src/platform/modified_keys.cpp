#include "platform/modified_keys.h"

#include <cstring>

#include "platform/bios_keys.h"
#include "platform/cp437.h"

namespace platform {

namespace {

struct KeyWords {
    uint16_t plain;
    uint16_t shift;  // Shift with a grey key reports the plain word
    uint16_t ctrl;
    uint16_t alt;
};

// Indexed by NamedKey. The Alt words of the grey keys are the enhanced keyboard's.
constexpr KeyWords kNamed[] = {
    {0x4800, 0x4800, 0x8D00, 0x9800},  // Up
    {0x5000, 0x5000, 0x9100, 0xA000},  // Down
    {0x4B00, 0x4B00, 0x7300, 0x9B00},  // Left
    {0x4D00, 0x4D00, 0x7400, 0x9D00},  // Right
    {0x4700, 0x4700, 0x7700, 0x9700},  // Home
    {0x4F00, 0x4F00, 0x7500, 0x9F00},  // End
    {0x4900, 0x4900, 0x8400, 0x9900},  // PgUp
    {0x5100, 0x5100, 0x7600, 0xA100},  // PgDn
    {0x5200, 0x5200, 0x9200, 0xA200},  // Ins
    {0x5300, 0x5300, 0x9300, 0xA300},  // Del
    {0x4C00, 0x4C00, 0x8F00, 0x4C00},  // keypad 5: Alt with it gives no word of its own
    {0x3B00, 0x5400, 0x5E00, 0x6800},  // F1
    {0x3C00, 0x5500, 0x5F00, 0x6900},  // F2
    {0x3D00, 0x5600, 0x6000, 0x6A00},  // F3
    {0x3E00, 0x5700, 0x6100, 0x6B00},  // F4
    {0x3F00, 0x5800, 0x6200, 0x6C00},  // F5
    {0x4000, 0x5900, 0x6300, 0x6D00},  // F6
    {0x4100, 0x5A00, 0x6400, 0x6E00},  // F7
    {0x4200, 0x5B00, 0x6500, 0x6F00},  // F8
    {0x4300, 0x5C00, 0x6600, 0x7000},  // F9
    {0x4400, 0x5D00, 0x6700, 0x7100},  // F10
    {0x8500, 0x8700, 0x8900, 0x8B00},  // F11
    {0x8600, 0x8800, 0x8A00, 0x8C00},  // F12
};

constexpr uint8_t kShift = kLeftShift;

// The Ctrl words of the punctuation keys that have one.
std::optional<uint16_t> ctrlPunctuationWord(uint8_t ch) {
    switch (ch) {
        case '2':
        case '@':
            return 0x0300;  // Ctrl-2 gives NUL
        case ' ':
            return 0x3920;  // Ctrl-Space is a plain space
        case '6':
        case '^':
            return 0x071E;
        case '-':
        case '_':
            return 0x0C1F;
        case '[':
        case '{':
            return 0x1A1B;  // Esc's character, on the [ key
        case '\\':
        case '|':
            return 0x2B1C;
        case ']':
        case '}':
            return 0x1B1D;
        default:
            return std::nullopt;
    }
}

}  // namespace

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
    switch (code) {
        case 0x0D:
            return KeyStroke{uint16_t(alt ? 0x1C00 : ctrl ? 0x1C0A : 0x1C0D), modifiers};
        case 0x09:
            return KeyStroke{uint16_t(alt     ? 0xA500
                                      : ctrl  ? 0x9400
                                      : shift ? 0x0F00
                                              : 0x0F09),
                             modifiers};
        case 0x1B:
            return KeyStroke{uint16_t(alt ? 0x0100 : 0x011B), modifiers};
        case 0x08:
        case 0x7F:
            return KeyStroke{uint16_t(alt ? 0x0E00 : ctrl ? 0x0E7F : 0x0E08), modifiers};
        default:
            break;
    }
    if (code >= 0x80) {
        // Outside ASCII only the character itself counts; Ctrl and Alt give no word.
        if (alt || ctrl) return std::nullopt;
        const int byte = unicodeToCp437(code);
        if (byte < 0) return std::nullopt;
        return KeyStroke{static_cast<uint16_t>(byte), modifiers};
    }
    if (code < 0x20 || code == 0x7F) return std::nullopt;
    uint8_t ch = static_cast<uint8_t>(code);
    if (alt) {
        if (ch == ' ') return KeyStroke{0x3920, modifiers};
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
    switch (byte) {
        case 0x08:
        case 0x7F:
            return KeyStroke{0x0E08, 0};  // Backspace sends one or the other
        case 0x09:
            return KeyStroke{0x0F09, 0};
        case 0x0D:
            return KeyStroke{0x1C0D, 0};
        case 0x0A:
            return KeyStroke{0x1C0A, kCtrlDown};  // Ctrl-J, and Ctrl-Enter on most terminals
        case 0x1B:
            return KeyStroke{0x011B, 0};
        case 0x00:
            return KeyStroke{0x0300, kCtrlDown};  // Ctrl-Space or Ctrl-2
        case 0x1C:
            return KeyStroke{0x2B1C, kCtrlDown};
        case 0x1D:
            return KeyStroke{0x1B1D, kCtrlDown};
        case 0x1E:
            return KeyStroke{0x071E, kCtrlDown};
        case 0x1F:
            return KeyStroke{0x0C1F, kCtrlDown};
        default:
            break;
    }
    if (byte < 0x20) return KeyStroke{keyWordForChar(byte), kCtrlDown};
    if (byte < 0x7F)
        return KeyStroke{keyWordForChar(byte), isShiftedChar(byte) ? kShift : uint8_t(0)};
    return std::nullopt;
}

std::optional<KeyStroke> altByteKeyStroke(uint8_t byte) {
    switch (byte) {
        case 0x0D:
            return KeyStroke{0x1C00, kAltDown};
        case 0x08:
        case 0x7F:
            return KeyStroke{0x0E00, kAltDown};
        case 0x09:
            return KeyStroke{0xA500, kAltDown};
        default:
            break;
    }
    if (byte < 0x20 || byte >= 0x7F) return std::nullopt;
    const uint8_t shift = isShiftedChar(byte) ? kShift : 0;
    return characterKeyStroke(byte, static_cast<uint8_t>(kAltDown | shift));
}

}  // namespace platform
