#include "platform/key_decoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "key_names.h"
#include "platform/bios_keys.h"
#include "platform/cp437.h"
#include "platform/key_words.h"
#include "test_case.h"

namespace platform {
namespace {

using Inputs = std::vector<DecodedInput>;

using namespace keys;

constexpr uint8_t S = kLeftShift;
constexpr uint8_t C = kCtrlDown;
constexpr uint8_t A = kAltDown;

// The word of a character typed alone (Unicode, as the terminal sends it).
uint16_t typed(char32_t c) {
    return keyWordForChar(static_cast<uint8_t>(unicodeToCp437(c)));
}
uint16_t ctrl(char letter) {
    return ctrlLetterWord(static_cast<uint8_t>(letter));
}
uint16_t alt(char c) {
    return altCharWord(static_cast<uint8_t>(c));
}

DecodedInput key(uint16_t word, uint8_t mods = 0) {
    return {DecodedInput::Kind::kKey, {word, mods}, {}};
}
DecodedInput mouse(bool pressed, int button, int column, int row) {
    return {DecodedInput::Kind::kMouse, {}, {pressed, button, column, row}};
}

// Bytes that arrive together; whatever is still unfinished afterwards must be nothing.
Inputs decode(const std::string& bytes) {
    KeyDecoder d;
    Inputs out = d.feed(bytes, 1000);
    EXPECT_FALSE(d.escapePending()) << "left unfinished";
    return out;
}

void expectTable(const std::vector<TestCase<std::string, Inputs>>& table) {
    for (const auto& c : table) {
        std::string shown;
        for (unsigned char ch : c.in) shown += ch == 0x1b ? std::string("ESC") : std::string(1, ch);
        EXPECT_EQ(decode(c.in), c.out) << "bytes: " << shown;
    }
}

TEST(KeyDecoder, TypedBytesBecomeBiosWords) {
    expectTable({
        {"a", {key(typed('a'))}},
        {"A", {key(typed('A'), S)}},
        {"1", {key(typed('1'))}},
        {"!", {key(typed('!'), S)}},
        {" ", {key(kSpace)}},
        {"~", {key(typed('~'), S)}},
        {"\r", {key(kEnter)}},
        {"\n", {key(kCtrlEnter, C)}},  // Ctrl-J, and Ctrl-Enter on most terminals
        {"\x7f", {key(kBackspace)}},
        {"\x08", {key(kBackspace)}},
        {"\t", {key(kTab)}},
        {"\x01", {key(kCtrlA, C)}},
        {"\x03", {key(ctrl('c'), C)}},  // Ctrl-C is a key, not a signal
        {"\x18", {key(ctrl('x'), C)}},
        {"\x1a", {key(ctrl('z'), C)}},
        {"\x19", {key(ctrl('y'), C)}},
        {"ab", {key(typed('a')), key(typed('b'))}},
    });
}

TEST(KeyDecoder, CharacterKeysReportedWithModifiers) {
    expectTable({
        {"\x1b[13;5u", {key(kCtrlEnter, C)}},     // CSI u Ctrl-Enter
        {"\x1b[27;5;13~", {key(kCtrlEnter, C)}},  // modifyOtherKeys Ctrl-Enter
        {"\x1b[13u", {key(kEnter)}},
        {"\x1b[97;5u", {key(kCtrlA, C)}},
        {"\x1b[120;3u", {key(kAltX, A)}},
        {"\x1b[9;2u", {key(kShiftTab, S)}},
        {"\x1b[97;2u", {key(typed('A'), S)}},
        {"\x1b[Z", {key(kShiftTab, S)}},
        {"\x1b[91;5u", {key(kCtrlLeftBracket, C)}},  // Ctrl-[: Esc's character on the [ key
        {"\x1b[32;5u", {key(kSpace, C)}},            // Ctrl-Space is a plain space to the BIOS
        {"\x1b[50;5u", {key(kCtrl2, C)}},            // Ctrl-2 gives NUL
        {"\x1b[33;4u", {key(altDigit(1), A | S)}},   // Alt-Shift-1: Alt decides, as for Alt-1
        {"\x1b[122;5u", {key(ctrl('z'), C)}},        // undo and redo under kitty's protocol
        {"\x1b[121;5u", {key(ctrl('y'), C)}},
        {"\x1b[127;3u", {key(kAltBackspace, A)}},
    });
}

// The words of a key alone, with Shift, with Ctrl and with Alt.
struct KeyWords {
    const char* final;  // what follows the modifier parameter
    uint16_t plain, shift, ctrl, alt;
};

// xterm's modifier parameter and the shift-state bits it stands for.
const std::vector<TestCase<int, uint8_t>> kModifierParams = {
    {2, S}, {3, A}, {4, S | A}, {5, C}, {6, S | C}, {7, A | C}, {8, S | A | C},
};

uint16_t expectedWord(const KeyWords& k, uint8_t mods) {
    if (mods & A) return k.alt;  // Alt decides before Ctrl, Ctrl before Shift
    if (mods & C) return k.ctrl;
    if (mods & S) return k.shift;
    return k.plain;
}

void expectModifiedForms(const std::vector<KeyWords>& keys, const std::string& prefix) {
    for (const KeyWords& k : keys) {
        for (const auto& m : kModifierParams) {
            const std::string bytes = prefix + std::to_string(m.in) + k.final;
            EXPECT_EQ(decode(bytes), Inputs{key(expectedWord(k, m.out), m.out)})
                << "ESC" << bytes.substr(1);
        }
    }
}

TEST(KeyDecoder, XtermCursorKeysWithModifiers) {
    expectModifiedForms(
        {
            {"A", kUp, kUp, kCtrlUp, kAltUp},
            {"B", kDown, kDown, keys::kCtrlDown, keys::kAltDown},
            {"D", kLeft, kLeft, kCtrlLeft, kAltLeft},
            {"C", kRight, kRight, kCtrlRight, kAltRight},
            {"H", kHome, kHome, kCtrlHome, kAltHome},
            {"F", kEnd, kEnd, kCtrlEnd, kAltEnd},
            {"P", fKey(1), shiftFKey(1), ctrlFKey(1), altFKey(1)},
            {"Q", fKey(2), shiftFKey(2), ctrlFKey(2), altFKey(2)},
            {"R", fKey(3), shiftFKey(3), ctrlFKey(3), altFKey(3)},
            {"S", fKey(4), shiftFKey(4), ctrlFKey(4), altFKey(4)},
        },
        "\x1b[1;");
}

TEST(KeyDecoder, XtermTildeKeysWithModifiers) {
    struct TildeKey {
        int number;  // ESC [ number ; modifier ~
        KeyWords words;
    };
    const std::vector<TildeKey> keys = {
        {2, {"~", kIns, kIns, kCtrlIns, kAltIns}},
        {3, {"~", kDel, kDel, kCtrlDel, kAltDel}},
        {5, {"~", kPgUp, kPgUp, kCtrlPgUp, kAltPgUp}},
        {6, {"~", kPgDn, kPgDn, kCtrlPgDn, kAltPgDn}},
        {1, {"~", kHome, kHome, kCtrlHome, kAltHome}},
        {4, {"~", kEnd, kEnd, kCtrlEnd, kAltEnd}},
        {15, {"~", fKey(5), shiftFKey(5), ctrlFKey(5), altFKey(5)}},
        {17, {"~", fKey(6), shiftFKey(6), ctrlFKey(6), altFKey(6)}},
        {18, {"~", fKey(7), shiftFKey(7), ctrlFKey(7), altFKey(7)}},
        {19, {"~", fKey(8), shiftFKey(8), ctrlFKey(8), altFKey(8)}},
        {20, {"~", fKey(9), shiftFKey(9), ctrlFKey(9), altFKey(9)}},
        {21, {"~", fKey(10), shiftFKey(10), ctrlFKey(10), altFKey(10)}},
        {23, {"~", kF11, kShiftF11, kCtrlF11, kAltF11}},
        {24, {"~", kF12, kShiftF12, kCtrlF12, kAltF12}},
    };
    for (const TildeKey& k : keys) {
        const std::string number = std::to_string(k.number);
        expectModifiedForms({k.words}, "\x1b[" + number + ";");
        EXPECT_EQ(decode("\x1b[" + number + "~"), Inputs{key(k.words.plain)}) << number;
    }
}

TEST(KeyDecoder, Ss3FormsWithAndWithoutModifiers) {
    expectTable({
        {"\x1bOA", {key(kUp)}},
        {"\x1bOB", {key(kDown)}},
        {"\x1bOC", {key(kRight)}},
        {"\x1bOD", {key(kLeft)}},
        {"\x1bOH", {key(kHome)}},
        {"\x1bOF", {key(kEnd)}},
        {"\x1bOP", {key(fKey(1))}},
        {"\x1bOQ", {key(fKey(2))}},
        {"\x1bOR", {key(fKey(3))}},
        {"\x1bOS", {key(fKey(4))}},
        {"\x1bOM", {key(kEnter)}},  // keypad Enter
    });
    // Older xterms put the modifier alone after SS3, others as 1;m.
    expectModifiedForms(
        {{"P", fKey(1), shiftFKey(1), ctrlFKey(1), altFKey(1)}, {"A", kUp, kUp, kCtrlUp, kAltUp}},
        "\x1bO");
    expectModifiedForms({{"S", fKey(4), shiftFKey(4), ctrlFKey(4), altFKey(4)},
                         {"D", kLeft, kLeft, kCtrlLeft, kAltLeft}},
                        "\x1bO1;");
}

TEST(KeyDecoder, LinuxConsoleAndRxvtForms) {
    expectTable({
        {"\x1b[[A", {key(fKey(1))}},
        {"\x1b[[B", {key(fKey(2))}},
        {"\x1b[[C", {key(fKey(3))}},
        {"\x1b[[D", {key(fKey(4))}},
        {"\x1b[[E", {key(fKey(5))}},
        {"\x1b[1~", {key(kHome)}},
        {"\x1b[4~", {key(kEnd)}},
        {"\x1b[G", {key(kCenter)}},
        {"\x1b[7~", {key(kHome)}},
        {"\x1b[8~", {key(kEnd)}},
        {"\x1b[H", {key(kHome)}},
        {"\x1b[F", {key(kEnd)}},
        {"\x1b[11~", {key(fKey(1))}},
        {"\x1b[25~", {key(shiftFKey(3), S)}},   // Shift-F3
        {"\x1b[34~", {key(shiftFKey(10), S)}},  // Shift-F10
        {"\x1b[2^", {key(kCtrlIns, C)}},
        {"\x1b[5^", {key(kCtrlPgUp, C)}},
        {"\x1b[8^", {key(kCtrlEnd, C)}},
        {"\x1b[2$", {key(kIns, S)}},
        {"\x1b[a", {key(kUp, S)}},
        {"\x1bOa", {key(kCtrlUp, C)}},
        {"\x1bOd", {key(kCtrlLeft, C)}},
    });
}

// st without keypad mode; its Del there (ESC [ P) is kitty's F1 and stays F1.
TEST(KeyDecoder, StFormsOutsideKeypadMode) {
    expectTable({
        {"\x1b[4h", {key(kIns)}},
        {"\x1b[L", {key(kCtrlIns, C)}},
        {"\x1b[J", {key(kCtrlEnd, C)}},
        {"\x1b[P", {key(kF1)}},
    });
}

TEST(KeyDecoder, AltPrefixWithinTheDelay) {
    expectTable({
        {"\x1bx", {key(kAltX, A)}},
        {"\x1bX", {key(kAltX, A | S)}},
        {"\x1b"
         "1",
         {key(altDigit(1), A)}},
        {"\x1b"
         "9",
         {key(altDigit(9), A)}},
        {"\x1b"
         "0",
         {key(altDigit(0), A)}},
        {"\x1b"
         "-",
         {key(alt('-'), A)}},
        {"\x1b"
         "+",
         {key(alt('='), A | S)}},
        {"\x1b"
         "@",
         {key(altDigit(2), A | S)}},
        {"\x1b\r", {key(kAltEnter, A)}},
        {"\x1b\x7f", {key(kAltBackspace, A)}},
    });
}

TEST(KeyDecoder, LoneEscResolvesAfterTheDelay) {
    KeyDecoder d;
    EXPECT_EQ(d.feed("\x1b", 100), Inputs{});
    EXPECT_EQ(d.msUntilExpiry(110), KeyDecoder::kEscDelayMs - 10);
    EXPECT_EQ(d.expire(100 + KeyDecoder::kEscDelayMs - 1), Inputs{});
    EXPECT_TRUE(d.escapePending());
    EXPECT_EQ(d.expire(100 + KeyDecoder::kEscDelayMs), Inputs{key(kEsc)});
    EXPECT_FALSE(d.escapePending());
    EXPECT_EQ(d.msUntilExpiry(1000), -1);
}

TEST(KeyDecoder, ElapsedTimeDecidesBetweenEscAndAlt) {
    const uint64_t t = 5000;
    struct Case {
        uint64_t gap;  // between ESC and the letter
        Inputs out;
    };
    const std::vector<Case> cases = {
        {0, {key(kAltX, A)}},
        {KeyDecoder::kEscDelayMs - 1, {key(kAltX, A)}},
        {KeyDecoder::kEscDelayMs, {key(kEsc), key(typed('x'))}},
        {500, {key(kEsc), key(typed('x'))}},
    };
    for (const Case& c : cases) {
        KeyDecoder d;
        Inputs got = d.feed("\x1b", t);
        for (const auto& in : d.feed("x", t + c.gap)) got.push_back(in);
        EXPECT_EQ(got, c.out) << "gap " << c.gap << " ms";
    }
}

TEST(KeyDecoder, SequenceSplitAcrossReads) {
    KeyDecoder d;
    EXPECT_EQ(d.feed("\x1b", 0), Inputs{});
    EXPECT_EQ(d.feed("[1;", 3), Inputs{});
    EXPECT_EQ(d.feed("5H", 6), Inputs{key(kCtrlHome, C)});
}

// A slow link (ssh over a mobile line) may cut a key anywhere; the pieces still make the key.
TEST(KeyDecoder, BegunSequenceWaitsLongerThanALoneEsc) {
    KeyDecoder d;
    EXPECT_EQ(d.feed("\x1b[1;5", 0), Inputs{});
    EXPECT_EQ(d.expire(KeyDecoder::kEscDelayMs + 60), Inputs{}) << "not given up after 100 ms";
    EXPECT_EQ(d.feed("H", KeyDecoder::kEscDelayMs + 60), Inputs{key(kCtrlHome, C)});

    KeyDecoder slow;
    EXPECT_EQ(slow.feed("\x1bO", 0), Inputs{});
    EXPECT_EQ(slow.feed("B", KeyDecoder::kSequenceDelayMs - 1), Inputs{key(kDown)});
}

TEST(KeyDecoder, SequenceLeftUnfinishedIsDroppedWholeNeverTyped) {
    KeyDecoder d;
    EXPECT_EQ(d.feed("\x1b[1;5", 0), Inputs{});
    EXPECT_EQ(d.msUntilExpiry(100), KeyDecoder::kSequenceDelayMs - 100);
    EXPECT_EQ(d.expire(KeyDecoder::kSequenceDelayMs), Inputs{});
    EXPECT_FALSE(d.escapePending());
    EXPECT_EQ(d.feed("x", KeyDecoder::kSequenceDelayMs + 1), Inputs{key(typed('x'))});
}

TEST(KeyDecoder, EscTwiceGivesTwoEscKeys) {
    KeyDecoder d;
    EXPECT_EQ(d.feed("\x1b\x1b", 0), Inputs{});
    EXPECT_EQ(d.msUntilExpiry(0), KeyDecoder::kEscDelayMs);
    EXPECT_EQ(d.expire(KeyDecoder::kEscDelayMs), (Inputs{key(kEsc), key(kEsc)}));
    EXPECT_EQ(d.feed("\x1b\x1b\x1b", 100), Inputs{key(kEsc)});
    EXPECT_EQ(d.flush(), (Inputs{key(kEsc), key(kEsc)}));
}

// rxvt-unicode sends Alt with a function or cursor key as ESC before the key's sequence.
TEST(KeyDecoder, EscBeforeAWholeSequenceIsAlt) {
    expectTable({
        {"\x1b\x1b[14~", {key(altFKey(4), A)}},
        {"\x1b\x1b[19~", {key(altFKey(8), A)}},
        {"\x1b\x1b[A", {key(kAltUp, A)}},
        {"\x1b\x1bOA", {key(kAltUp, A)}},
        {"\x1b\x1b[2^", {key(kAltIns, A | C)}},
        {"\x1b\x1b[13;5u", {key(kAltEnter, A | C)}},
        {"\x1b\x1bx", {key(kEsc), key(kAltX, A)}},
        {"\x1b\x1b\x1b[A", {key(kEsc), key(kAltUp, A)}},
    });
}

TEST(KeyDecoder, UnfinishedPrefixesResolveOnTimeout) {
    const std::vector<TestCase<std::string, Inputs>> table = {
        {"\x1b[", {key(alt('['), A)}},      // Alt-[
        {"\x1bO", {key(alt('o'), A | S)}},  // Alt-O
        {"\x1b[1;5", {}},                   // a cut sequence is dropped whole
        {"\x1b[<0;3", {}},
        {"\x1b\x1b[1", {}},
    };
    for (const auto& c : table) {
        KeyDecoder d;
        EXPECT_EQ(d.feed(c.in, 0), Inputs{});
        EXPECT_EQ(d.expire(KeyDecoder::kSequenceDelayMs - 1), Inputs{}) << "ESC" << c.in.substr(1);
        EXPECT_EQ(d.expire(KeyDecoder::kSequenceDelayMs), c.out) << "ESC" << c.in.substr(1);
        EXPECT_FALSE(d.escapePending());
    }
}

TEST(KeyDecoder, UnknownSequencesAreSwallowedWhole) {
    expectTable({
        {"\x1b[99~a", {key(typed('a'))}},
        {"\x1b[?1;2ca", {key(typed('a'))}},  // a device attributes reply
        {"\x1b[1;5Ya", {key(typed('a'))}},
        {"\x1bO5Za", {key(typed('a'))}},
        {"\x1b[200~", {}},
        {"\x1b[1;\x1b[A", {key(kUp)}},  // a sequence cut by a new ESC
        {"\x1b[1\x01", {key(kCtrlA, C)}},
    });
}

TEST(KeyDecoder, Utf8InputBecomesCodePage437) {
    expectTable({
        {"\xc3\xa9", {key(typed(U'é'))}},                    // é
        {"\xc3\xa4", {key(typed(U'ä'))}},                    // ä
        {"\xe2\x96\x91", {key(typed(U'░'))}},                // light shade
        {"\xce\xa9x", {key(typed(U'Ω')), key(typed('x'))}},  // Ω, x
        {"\xe2\x82\xac", {}},                                // € has no byte: dropped
        {"\xf0\x9f\x98\x80", {}},                            // nor has an emoji
        {"\xff", {}},                                        // not UTF-8 at all
        {"\xc3x", {key(typed('x'))}},                        // a broken character is dropped
        {"\xc1\x81", {}},                                    // an overlong 'A'
    });
    KeyDecoder d;
    EXPECT_EQ(d.feed("\xc3", 0), Inputs{});
    EXPECT_EQ(d.feed("\xa9", 1), Inputs{key(typed(U'é'))});
}

TEST(KeyDecoder, MouseReports) {
    expectTable({
        {"\x1b[<0;10;5M", {mouse(true, 0, 9, 4)}},
        {"\x1b[<0;10;5m", {mouse(false, 0, 9, 4)}},
        {"\x1b[<1;80;25M", {mouse(true, 1, 79, 24)}},
        {"\x1b[<2;1;1M", {mouse(true, 2, 0, 0)}},
        {"\x1b[<16;4;4M", {mouse(true, 0, 3, 3)}},  // with Ctrl held
        {"\x1b[<35;3;3M", {}},
        {"\x1b[<128;3;3M", {}},                 // button 8 (back) is no left click
        {"\x1b[<129;3;3M", {}},                 // nor is button 9 a middle one
        {"\x1b[<130;3;3m", {}},                 // motion
        {"\x1b[M !!", {mouse(true, 0, 0, 0)}},  // without SGR mode
        {"\x1b[M#*%", {mouse(false, 3, 9, 4)}},
    });
}

// A notch of the wheel is three Up or Down keys, whatever the modifiers, and never a
// click: the bar moves three lines in every list and in the editor.
TEST(KeyDecoder, WheelNotchIsThreeArrowKeys) {
    const Inputs up(3, key(kUp));
    const Inputs down(3, key(kDown));
    expectTable({
        {"\x1b[<64;3;3M", up},
        {"\x1b[<65;40;12M", down},
        {"\x1b[<68;3;3M", up},    // with Shift
        {"\x1b[<73;3;3M", down},  // with Alt
        {"\x1b[<80;3;3M", up},    // with Ctrl
        {"\x1b[<64;3;3m", {}},    // a release, which no terminal sends for the wheel
        {"\x1b[<66;3;3M", {}},    // sideways
        {"\x1b[<67;3;3M", {}},
        {"\x1b[<96;3;3M", {}},  // motion
        {"\x1b[M`!!", up},      // without SGR mode: 64 + 32
        {"\x1b[Ma!!", down},
        {"\x1b[Mb!!", {}},
        {"\x1b[<65;3;3M\x1b[<64;3;3Mx",
         {key(kDown), key(kDown), key(kDown), key(kUp), key(kUp), key(kUp), key(typed(U'x'))}},
    });
}

}  // namespace
}  // namespace platform
