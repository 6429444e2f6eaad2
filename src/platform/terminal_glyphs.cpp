#include "platform/terminal_glyphs.h"

namespace platform {

namespace {

// clang-format off
// 00h-1Fh: the control glyphs (faces, suits, arrows); 7Fh the house.
constexpr char kLow[33] = " oo****.#o#mfdd*><|!PS_|^v><L-^v";
// 80h-FFh row by row: letters lose their accents, Greek becomes Latin, boxes become + - |.
constexpr char kHigh[129] =
    "CueaaaaceeeiiiAA"
    "EaAooouuyOUcLYPf"
    "aiounNao?--24!<>"
    "###|++++++|+++++"
    "++++-++++++++=++"
    "+++++++++++#_||-"
    "aBGpSsutFOOd8fen"
    "=+><()/~o..vn2# ";

// B0h-DFh: shades, lines and blocks in the VT100 line set.
constexpr char kLines[49] =
    "aaaxuuukkuxkjjjk"
    "mvwtqnttmlvwtqnv"
    "vwwmmllnnjl00000";
// clang-format on

}  // namespace

char lineSetLetter(uint8_t byte) {
    if (byte >= 0xB0 && byte <= 0xDF) return kLines[byte - 0xB0];
    switch (byte) {
        case 0x04:
            return '`';  // diamond
        case 0x07:
        case 0xF9:
        case 0xFA:
            return '~';  // bullets
        case 0x10:
        case 0x1A:
            return '+';  // right arrows
        case 0x11:
        case 0x1B:
            return ',';  // left arrows
        case 0x18:
        case 0x1E:
            return '-';  // up arrows
        case 0x19:
        case 0x1F:
            return '.';  // down arrows
        case 0x9C:
            return '}';  // pound sign
        case 0xE3:
            return '{';  // pi
        case 0xF1:
            return 'g';  // plus-minus
        case 0xF2:
            return 'z';  // greater or equal
        case 0xF3:
            return 'y';  // less or equal
        case 0xF8:
            return 'f';  // degree
        default:
            return 0;
    }
}

char asciiFallback(uint8_t byte) {
    if (byte < 0x20) return kLow[byte];
    if (byte == 0x7F) return '^';
    if (byte < 0x80) return static_cast<char>(byte);
    return kHigh[byte - 0x80];
}

}  // namespace platform
