// Names for BIOS key words, the bytes readKey gives, shift states and decoded
// input, so that a failing test reads "Ctrl-Home" rather than 30464.
#pragma once

#include <cstdio>
#include <map>
#include <ostream>
#include <string>

#include "platform/ascii_case.h"
#include "platform/backend.h"
#include "platform/bios_keys.h"
#include "platform/key_decoder.h"
#include "platform/key_words.h"

namespace platform {

// The key's own name ("Ctrl-Home"), or "" for a word without one.
inline std::string namedKey(uint16_t word) {
    // The table is built once, on the first call, by a lambda run in place, and later calls only
    // look it up. Later loops write with operator[], so a word that an earlier entry already holds
    // takes the later name.
    static const std::map<uint16_t, std::string> names = [] {
        using namespace keys;
        std::map<uint16_t, std::string> n = {
            {kEsc, "Esc"},
            {kAltEsc, "Alt-Esc"},
            {kEnter, "Enter"},
            {kCtrlEnter, "Ctrl-Enter"},
            {kAltEnter, "Alt-Enter"},
            {kBackspace, "Backspace"},
            {kCtrlBackspace, "Ctrl-Backspace"},
            {kAltBackspace, "Alt-Backspace"},
            {kTab, "Tab"},
            {kShiftTab, "Shift-Tab"},
            {kCtrlTab, "Ctrl-Tab"},
            {kAltTab, "Alt-Tab"},
            {kSpace, "Space"},
            {kCtrl2, "Ctrl-2"},
            {kCtrl6, "Ctrl-6"},
            {kCtrlMinus, "Ctrl--"},
            {kCtrlLeftBracket, "Ctrl-["},
            {kCtrlRightBracket, "Ctrl-]"},
            {kCtrlBackslash, "Ctrl-\\"},
            {kF11, "F11"},
            {kF12, "F12"},
            {kShiftF11, "Shift-F11"},
            {kShiftF12, "Shift-F12"},
            {kCtrlF11, "Ctrl-F11"},
            {kCtrlF12, "Ctrl-F12"},
            {kAltF11, "Alt-F11"},
            {kAltF12, "Alt-F12"},
        };
        // The grey keys: plain, Ctrl and Alt (Shift reports the plain word).
        struct Grey {
            const char* name;
            uint16_t plain, ctrl, alt;
        };
        // Center's Alt column repeats its plain word, so the loop below must not turn that entry
        // into "Alt-Center".
        static constexpr Grey kGrey[] = {
            {"Up", kUp, kCtrlUp, kAltUp},
            {"Down", kDown, keys::kCtrlDown, keys::kAltDown},
            {"Left", kLeft, kCtrlLeft, kAltLeft},
            {"Right", kRight, kCtrlRight, kAltRight},
            {"Home", kHome, kCtrlHome, kAltHome},
            {"End", kEnd, kCtrlEnd, kAltEnd},
            {"PgUp", kPgUp, kCtrlPgUp, kAltPgUp},
            {"PgDn", kPgDn, kCtrlPgDn, kAltPgDn},
            {"Ins", kIns, kCtrlIns, kAltIns},
            {"Del", kDel, kCtrlDel, kAltDel},
            {"Center", kCenter, kCtrlCenter, kCenter},
        };
        // Each grey key gives three entries. When the Alt word is the plain one, as for Center,
        // the plain name is written again, so the first entry stays as it was.
        for (const Grey& g : kGrey) {
            n[g.plain] = g.name;
            n[g.ctrl] = std::string("Ctrl-") + g.name;
            n[g.alt] = g.plain == g.alt ? g.name : std::string("Alt-") + g.name;
        }
        // i runs from 1 to 10 for F1 to F10, and i % 10 turns 10 into 0 for the digits. So i = 10
        // names altDigit(0) as "Alt-0", and Alt-0 to Alt-9 are all covered.
        for (int i = 1; i <= 10; ++i) {
            const std::string f = "F" + std::to_string(i);
            n[fKey(i)] = f;
            n[shiftFKey(i)] = "Shift-" + f;
            n[ctrlFKey(i)] = "Ctrl-" + f;
            n[altFKey(i)] = "Alt-" + f;
            n[altDigit(i % 10)] = "Alt-" + std::to_string(i % 10);
        }
        // Letters are named by their capital. For c = 'h' the two entries are "Alt-H" and
        // "Ctrl-H".
        for (char c = 'a'; c <= 'z'; ++c) {
            n[altCharWord(static_cast<uint8_t>(c))] = std::string("Alt-") + asciiUpper(c);
            n[ctrlLetterWord(static_cast<uint8_t>(c))] = std::string("Ctrl-") + asciiUpper(c);
        }
        return n;
    }();
    // find rather than operator[], because the table is const and an unknown word must not add an
    // entry.
    const auto it = names.find(word);
    return it == names.end() ? "" : it->second;
}

// A named word gives its name with its hex in brackets. An unnamed word whose character byte lies
// strictly between space and delete gives the quoted character. Anything else gives only the four
// hex digits.
inline std::string keyName(uint16_t word) {
    // Four hex digits and the terminator fit in eight bytes for any uint16_t.
    char hex[8];
    std::snprintf(hex, sizeof hex, "%04X", word);
    if (const std::string name = namedKey(word); !name.empty()) return name + " (" + hex + ")";
    const uint8_t ch = keys::charOf(word);
    if (ch > keys::kCharSpace && ch < keys::kCharDelete)
        return std::string("'") + char(ch) + "' (" + hex + ")";
    return hex;
}

// Each set bit adds "+Name", and substr(1) drops the first "+". Left Shift with Ctrl gives "
// [LShift+Ctrl]", and no bits give "".
inline std::string modifierNames(uint8_t mods) {
    std::string s;
    if (mods & kLeftShift) s += "+LShift";
    if (mods & kRightShift) s += "+RShift";
    if (mods & kCtrlDown) s += "+Ctrl";
    if (mods & kAltDown) s += "+Alt";
    return s.empty() ? "" : " [" + s.substr(1) + "]";
}

// A byte as readKey gives it, compared as a byte and named in a failure:
// "50h: 'P', or the scan code of Down".
struct KeyByte {
    // A wrapper, so that gtest prints a failing byte through the PrintTo below and not as a bare
    // uint8_t. The defaulted == compares value alone.
    uint8_t value;
    bool operator==(const KeyByte&) const = default;
};

// The special bytes are tested first, so they win over the control range below them. Any other
// byte under space reads as Ctrl plus '@' + b, so 03h becomes "Ctrl-C". From delete upward there
// is no character reading.
inline std::string keyByteName(uint8_t b) {
    char hex[8];
    std::snprintf(hex, sizeof hex, "%02Xh", b);
    std::string as;
    if (b == keys::kCharExtended)
        as = "an extended key, its scan code next";
    else if (b == keys::kCharMouseClick)
        as = "a mouse click";
    else if (b == keys::kCharEnter)
        as = "Enter";
    else if (b == keys::kCharEsc)
        as = "Esc";
    else if (b == keys::kCharBackspace)
        as = "Backspace";
    else if (b == keys::kCharTab)
        as = "Tab";
    else if (b < keys::kCharSpace)
        as = std::string("Ctrl-") + static_cast<char>('@' + b);
    else if (b < keys::kCharDelete)
        as = std::string("'") + static_cast<char>(b) + "'";
    // Every nonzero byte is also read as a scan code, because after the extended byte readKey
    // gives the scan code. A name found there is joined to the character reading with ", or ".
    const std::string scan = b == 0 ? "" : namedKey(keys::scanWord(b));
    if (!scan.empty()) as += (as.empty() ? "" : ", or ") + ("the scan code of " + scan);
    // A byte with neither reading shows only its hex.
    return as.empty() ? hex : std::string(hex) + ": " + as;
}

// gtest finds these PrintTo overloads by argument-dependent lookup, which is why they live in
// namespace platform beside the types.
inline void PrintTo(KeyByte b, std::ostream* os) {
    *os << keyByteName(b.value);
}

// A BIOS key word, named in a failure.
struct KeyWord {
    uint16_t value;
    bool operator==(const KeyWord&) const = default;
};

inline void PrintTo(KeyWord w, std::ostream* os) {
    *os << keyName(w.value);
}

// The BIOS shift-state byte, its bits named in a failure.
struct ShiftState {
    uint8_t value;
    bool operator==(const ShiftState&) const = default;
};

// The hex byte comes first, then the modifier names, then " Insert" when the insert bit is set.
inline void PrintTo(ShiftState s, std::ostream* os) {
    char hex[8];
    std::snprintf(hex, sizeof hex, "%02Xh", s.value);
    *os << hex << modifierNames(s.value) << ((s.value & kInsertActive) ? " Insert" : "");
}

inline void PrintTo(const KeyStroke& k, std::ostream* os) {
    *os << keyName(k.word) << modifierNames(k.modifiers);
}

// button & 3 keeps the index within the four names.
inline void PrintTo(const MouseReport& m, std::ostream* os) {
    static const char* const buttons[] = {"left", "middle", "right", "any"};
    *os << (m.pressed ? "press " : "release ") << buttons[m.button & 3] << " at " << m.column << ","
        << m.row;
}

inline void PrintTo(const DecodedInput& d, std::ostream* os) {
    // Any kind other than kKey is printed as a mouse report.
    if (d.kind == DecodedInput::Kind::kKey)
        PrintTo(d.key, os);
    else
        PrintTo(d.mouse, os);
}

}  // namespace platform
