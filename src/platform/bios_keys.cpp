/*
 * Builds BIOS key words for characters from a US key-cap table, where each entry pairs a scan code
 * with its unshifted and shifted character. scanCodeOfChar and isShiftedChar search the table in
 * order. keyWordForChar, ctrlLetterWord and altCharWord combine the scan code found there with a
 * character byte.
 */
#include "platform/bios_keys.h"

#include "platform/ascii_case.h"
#include "platform/key_words.h"
#include "platform/modified_keys.h"

namespace platform {

namespace {
// The US layout, row by row: unshifted and shifted characters with their key's scan code.
struct KeyCap {
    uint8_t scan;
    char plain;
    char shifted;
};

constexpr KeyCap kCaps[] = {
    {0x02, '1', '!'}, {0x03, '2', '@'},  {0x04, '3', '#'}, {0x05, '4', '$'}, {0x06, '5', '%'},
    {0x07, '6', '^'}, {0x08, '7', '&'},  {0x09, '8', '*'}, {0x0A, '9', '('}, {0x0B, '0', ')'},
    {0x0C, '-', '_'}, {0x0D, '=', '+'},  {0x10, 'q', 'Q'}, {0x11, 'w', 'W'}, {0x12, 'e', 'E'},
    {0x13, 'r', 'R'}, {0x14, 't', 'T'},  {0x15, 'y', 'Y'}, {0x16, 'u', 'U'}, {0x17, 'i', 'I'},
    {0x18, 'o', 'O'}, {0x19, 'p', 'P'},  {0x1A, '[', '{'}, {0x1B, ']', '}'}, {0x1E, 'a', 'A'},
    {0x1F, 's', 'S'}, {0x20, 'd', 'D'},  {0x21, 'f', 'F'}, {0x22, 'g', 'G'}, {0x23, 'h', 'H'},
    {0x24, 'j', 'J'}, {0x25, 'k', 'K'},  {0x26, 'l', 'L'}, {0x27, ';', ':'}, {0x28, '\'', '"'},
    {0x29, '`', '~'}, {0x2B, '\\', '|'}, {0x2C, 'z', 'Z'}, {0x2D, 'x', 'X'}, {0x2E, 'c', 'C'},
    {0x2F, 'v', 'V'}, {0x30, 'b', 'B'},  {0x31, 'n', 'N'}, {0x32, 'm', 'M'}, {0x33, ',', '<'},
    {0x34, '.', '>'}, {0x35, '/', '?'},  {0x39, ' ', ' '},
};
}  // namespace

uint8_t scanCodeOfChar(uint8_t ch) {
    for (const KeyCap& cap : kCaps)
        if (cap.plain == static_cast<char>(ch) || cap.shifted == static_cast<char>(ch))
            return cap.scan;
    // Control characters, bytes of 80h and above, and anything missing from the table get scan
    // code 0.
    return 0;
}

bool isShiftedChar(uint8_t ch) {
    // Space has the same character in both columns, so it never counts as shifted.
    for (const KeyCap& cap : kCaps)
        if (cap.shifted == static_cast<char>(ch) && cap.plain != cap.shifted) return true;
    return false;
}

uint16_t keyWordForChar(uint8_t ch) {
    if (ch == keys::kCharCtrlEnter) return namedKeyStroke(NamedKey::kEnter, kCtrlDown).word;
    // DEL is kept out here, so it reaches the last line with scan code 0, giving the word 007Fh.
    if (auto key = keyOfControlChar(ch); key && ch != keys::kCharDelete)
        return namedKeyStroke(*key, 0).word;
    if (ch >= keys::kCharCtrlA && ch <= keys::kCharCtrlZ)
        return ctrlLetterWord(static_cast<uint8_t>('a' + ch - keys::kCharCtrlA));
    if (ch >= 0x80) return ch;  // code-page characters have no key of their own
    // 'A' finds scan 1Eh and gives 1E41h.
    return static_cast<uint16_t>(scanCodeOfChar(ch) << 8 | ch);
}

uint16_t ctrlLetterWord(uint8_t letter) {
    const uint8_t lower = asciiLower(letter);
    // The letter is lowered first, so 'C' and 'c' give the same word.
    return static_cast<uint16_t>(scanCodeOfChar(lower) << 8 | (lower - 'a' + keys::kCharCtrlA));
}

uint16_t altCharWord(uint8_t ch) {
    // The letter is lowered so that Alt-X and Alt-x match, and a shifted '#' finds scan 04h like
    // '3', giving 7A00h.
    const uint8_t scan = scanCodeOfChar(asciiLower(ch));
    // The top row, 1 to 0, - and =, has Alt words of its own (78h..83h), with or
    // without Shift: Alt decides before Shift.
    if (scan >= 0x02 && scan <= 0x0D) return static_cast<uint16_t>((kScanAlt1 + scan - 0x02) << 8);
    // A character the table lacks gives the word 0000h.
    return static_cast<uint16_t>(scan << 8);
}

}  // namespace platform
