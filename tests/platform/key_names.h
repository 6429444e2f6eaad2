// Names for BIOS key words and decoded input, so that a failing test reads
// "Ctrl-Home" rather than 30464.
#pragma once

#include <cstdio>
#include <map>
#include <ostream>
#include <string>

#include "platform/backend.h"
#include "platform/key_decoder.h"

namespace platform {

// Gives each BIOS key word a readable name followed by its four-digit hex value, so a test failure
// shows both the name and the raw word.
inline std::string keyName(uint16_t word) {
    // The table is built once, on the first call, by the lambda that is called right away; later
    // calls only look names up.
    static const std::map<uint16_t, std::string> names = [] {
        std::map<uint16_t, std::string> n = {
            {0x011B, "Esc"},       {0x1C0D, "Enter"},      {0x1C0A, "Ctrl-Enter"},
            {0x1C00, "Alt-Enter"}, {0x0E08, "Backspace"},  {0x0E00, "Alt-Backspace"},
            {0x0F09, "Tab"},       {0x0F00, "Shift-Tab"},  {0x4800, "Up"},
            {0x5000, "Down"},      {0x4B00, "Left"},       {0x4D00, "Right"},
            {0x4700, "Home"},      {0x4F00, "End"},        {0x4900, "PgUp"},
            {0x5100, "PgDn"},      {0x5200, "Ins"},        {0x5300, "Del"},
            {0x4C00, "Center"},    {0x8D00, "Ctrl-Up"},    {0x9100, "Ctrl-Down"},
            {0x7300, "Ctrl-Left"}, {0x7400, "Ctrl-Right"}, {0x7700, "Ctrl-Home"},
            {0x7500, "Ctrl-End"},  {0x8400, "Ctrl-PgUp"},  {0x7600, "Ctrl-PgDn"},
            {0x9200, "Ctrl-Ins"},  {0x9300, "Ctrl-Del"},   {0x9800, "Alt-Up"},
            {0xA000, "Alt-Down"},  {0x9B00, "Alt-Left"},   {0x9D00, "Alt-Right"},
            {0x9700, "Alt-Home"},  {0x9F00, "Alt-End"},    {0x9900, "Alt-PgUp"},
            {0xA100, "Alt-PgDn"},  {0xA200, "Alt-Ins"},    {0xA300, "Alt-Del"},
            {0x8500, "F11"},       {0x8600, "F12"},        {0x8700, "Shift-F11"},
            {0x8800, "Shift-F12"}, {0x8900, "Ctrl-F11"},   {0x8A00, "Ctrl-F12"},
            {0x8B00, "Alt-F11"},   {0x8C00, "Alt-F12"},
        };
        // Adds F1 to F10 in plain, Shift, Ctrl and Alt forms, with each index shifted into the
        // high byte, plus Alt-digit names; for i = 9 this gives "F10" and "Alt-0", since (9 + 1) %
        // 10 is 0.
        for (int i = 0; i < 10; ++i) {
            const std::string f = "F" + std::to_string(i + 1);
            n[(0x3B + i) << 8] = f;
            n[(0x54 + i) << 8] = "Shift-" + f;
            n[(0x5E + i) << 8] = "Ctrl-" + f;
            n[(0x68 + i) << 8] = "Alt-" + f;
            n[(0x78 + i) << 8] = "Alt-" + std::to_string((i + 1) % 10);
        }
        return n;
    }();
    // "%04X" writes four upper-case hex digits and a terminating zero, which fit in the eight
    // bytes.
    char hex[8];
    std::snprintf(hex, sizeof hex, "%04X", word);
    if (auto it = names.find(word); it != names.end()) return it->second + " (" + hex + ")";
    // A word not in the table is named by its low byte when that byte is printable ASCII, so
    // 0x1E61 becomes "'a' (1E61)".
    const uint8_t ch = word & 0xFF;
    if (ch >= 0x20 && ch < 0x7F) return std::string("'") + char(ch) + "' (" + hex + ")";
    // A low byte from 1 to 26 with a nonzero high byte reads as a Ctrl letter, so 0x2E03 becomes
    // "Ctrl-C (2E03)"; the same byte with a zero high byte falls through to bare hex.
    if (ch >= 1 && ch <= 26 && (word >> 8) != 0)
        return std::string("Ctrl-") + char('A' + ch - 1) + " (" + hex + ")";
    return hex;
}

inline std::string modifierNames(uint8_t mods) {
    std::string s;
    if (mods & kLeftShift) s += "+LShift";
    if (mods & kRightShift) s += "+RShift";
    if (mods & kCtrlDown) s += "+Ctrl";
    if (mods & kAltDown) s += "+Alt";
    // Each name is joined with a leading "+", and substr(1) drops the first one, so left shift and
    // Ctrl give " [LShift+Ctrl]"; no modifiers give an empty string.
    return s.empty() ? "" : " [" + s.substr(1) + "]";
}

inline void PrintTo(const KeyStroke& k, std::ostream* os) {
    *os << keyName(k.word) << modifierNames(k.modifiers);
}

inline void PrintTo(const MouseReport& m, std::ostream* os) {
    // Masking the button with 3 keeps the index within these four names.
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
