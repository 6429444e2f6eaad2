#include "platform/key_decoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "key_names.h"
#include "test_case.h"

namespace platform {
namespace {

using Inputs = std::vector<DecodedInput>;

constexpr uint8_t S = kLeftShift;
constexpr uint8_t C = kCtrlDown;
constexpr uint8_t A = kAltDown;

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
        {"a", {key(0x1E61)}},
        {"A", {key(0x1E41, S)}},
        {"1", {key(0x0231)}},
        {"!", {key(0x0221, S)}},
        {" ", {key(0x3920)}},
        {"~", {key(0x297E, S)}},
        {"\r", {key(0x1C0D)}},
        {"\n", {key(0x1C0A, C)}},  // Ctrl-J, and Ctrl-Enter on most terminals
        {"\x7f", {key(0x0E08)}},
        {"\x08", {key(0x0E08)}},
        {"\t", {key(0x0F09)}},
        {"\x01", {key(0x1E01, C)}},
        {"\x03", {key(0x2E03, C)}},  // Ctrl-C is a key, not a signal
        {"\x18", {key(0x2D18, C)}},
        {"\x1a", {key(0x2C1A, C)}},
        {"ab", {key(0x1E61), key(0x3062)}},
    });
}

TEST(KeyDecoder, CharacterKeysReportedWithModifiers) {
    expectTable({
        {"\x1b[13;5u", {key(0x1C0A, C)}},     // CSI u Ctrl-Enter
        {"\x1b[27;5;13~", {key(0x1C0A, C)}},  // modifyOtherKeys Ctrl-Enter
        {"\x1b[13u", {key(0x1C0D)}},
        {"\x1b[97;5u", {key(0x1E01, C)}},
        {"\x1b[120;3u", {key(0x2D00, A)}},
        {"\x1b[9;2u", {key(0x0F00, S)}},
        {"\x1b[97;2u", {key(0x1E41, S)}},
        {"\x1b[Z", {key(0x0F00, S)}},
        {"\x1b[91;5u", {key(0x1A1B, C)}},      // Ctrl-[: Esc's character on the [ key
        {"\x1b[32;5u", {key(0x3920, C)}},      // Ctrl-Space is a plain space to the BIOS
        {"\x1b[50;5u", {key(0x0300, C)}},      // Ctrl-2 gives NUL
        {"\x1b[33;4u", {key(0x7800, A | S)}},  // Alt-Shift-1: Alt decides, as for Alt-1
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
            {"A", 0x4800, 0x4800, 0x8D00, 0x9800},
            {"B", 0x5000, 0x5000, 0x9100, 0xA000},
            {"D", 0x4B00, 0x4B00, 0x7300, 0x9B00},
            {"C", 0x4D00, 0x4D00, 0x7400, 0x9D00},
            {"H", 0x4700, 0x4700, 0x7700, 0x9700},
            {"F", 0x4F00, 0x4F00, 0x7500, 0x9F00},
            {"P", 0x3B00, 0x5400, 0x5E00, 0x6800},
            {"Q", 0x3C00, 0x5500, 0x5F00, 0x6900},
            {"R", 0x3D00, 0x5600, 0x6000, 0x6A00},
            {"S", 0x3E00, 0x5700, 0x6100, 0x6B00},
        },
        "\x1b[1;");
}

TEST(KeyDecoder, XtermTildeKeysWithModifiers) {
    std::vector<KeyWords> keys = {
        {"~", 0x5200, 0x5200, 0x9200, 0xA200},  // 2: Ins
        {"~", 0x5300, 0x5300, 0x9300, 0xA300},  // 3: Del
        {"~", 0x4900, 0x4900, 0x8400, 0x9900},  // 5: PgUp
        {"~", 0x5100, 0x5100, 0x7600, 0xA100},  // 6: PgDn
        {"~", 0x4700, 0x4700, 0x7700, 0x9700},  // 1: Home
        {"~", 0x4F00, 0x4F00, 0x7500, 0x9F00},  // 4: End
        {"~", 0x3F00, 0x5800, 0x6200, 0x6C00},  // 15: F5
        {"~", 0x4000, 0x5900, 0x6300, 0x6D00},  // 17: F6
        {"~", 0x4100, 0x5A00, 0x6400, 0x6E00},  // 18: F7
        {"~", 0x4200, 0x5B00, 0x6500, 0x6F00},  // 19: F8
        {"~", 0x4300, 0x5C00, 0x6600, 0x7000},  // 20: F9
        {"~", 0x4400, 0x5D00, 0x6700, 0x7100},  // 21: F10
        {"~", 0x8500, 0x8700, 0x8900, 0x8B00},  // 23: F11
        {"~", 0x8600, 0x8800, 0x8A00, 0x8C00},  // 24: F12
    };
    const int numbers[] = {2, 3, 5, 6, 1, 4, 15, 17, 18, 19, 20, 21, 23, 24};
    for (size_t i = 0; i < keys.size(); ++i) {
        expectModifiedForms({keys[i]}, "\x1b[" + std::to_string(numbers[i]) + ";");
        EXPECT_EQ(decode("\x1b[" + std::to_string(numbers[i]) + "~"), Inputs{key(keys[i].plain)});
    }
}

TEST(KeyDecoder, Ss3FormsWithAndWithoutModifiers) {
    expectTable({
        {"\x1bOA", {key(0x4800)}},
        {"\x1bOB", {key(0x5000)}},
        {"\x1bOC", {key(0x4D00)}},
        {"\x1bOD", {key(0x4B00)}},
        {"\x1bOH", {key(0x4700)}},
        {"\x1bOF", {key(0x4F00)}},
        {"\x1bOP", {key(0x3B00)}},
        {"\x1bOQ", {key(0x3C00)}},
        {"\x1bOR", {key(0x3D00)}},
        {"\x1bOS", {key(0x3E00)}},
        {"\x1bOM", {key(0x1C0D)}},  // keypad Enter
    });
    // Older xterms put the modifier alone after SS3, others as 1;m.
    expectModifiedForms(
        {{"P", 0x3B00, 0x5400, 0x5E00, 0x6800}, {"A", 0x4800, 0x4800, 0x8D00, 0x9800}}, "\x1bO");
    expectModifiedForms(
        {{"S", 0x3E00, 0x5700, 0x6100, 0x6B00}, {"D", 0x4B00, 0x4B00, 0x7300, 0x9B00}}, "\x1bO1;");
}

TEST(KeyDecoder, LinuxConsoleAndRxvtForms) {
    expectTable({
        {"\x1b[[A", {key(0x3B00)}},     {"\x1b[[B", {key(0x3C00)}},
        {"\x1b[[C", {key(0x3D00)}},     {"\x1b[[D", {key(0x3E00)}},
        {"\x1b[[E", {key(0x3F00)}},     {"\x1b[1~", {key(0x4700)}},
        {"\x1b[4~", {key(0x4F00)}},     {"\x1b[G", {key(0x4C00)}},
        {"\x1b[7~", {key(0x4700)}},     {"\x1b[8~", {key(0x4F00)}},
        {"\x1b[H", {key(0x4700)}},      {"\x1b[F", {key(0x4F00)}},
        {"\x1b[11~", {key(0x3B00)}},    {"\x1b[25~", {key(0x5600, S)}},  // Shift-F3
        {"\x1b[34~", {key(0x5D00, S)}},                                  // Shift-F10
        {"\x1b[2^", {key(0x9200, C)}},  {"\x1b[5^", {key(0x8400, C)}},
        {"\x1b[8^", {key(0x7500, C)}},  {"\x1b[2$", {key(0x5200, S)}},
        {"\x1b[a", {key(0x4800, S)}},   {"\x1bOa", {key(0x8D00, C)}},
        {"\x1bOd", {key(0x7300, C)}},
    });
}

TEST(KeyDecoder, AltPrefixWithinTheDelay) {
    expectTable({
        {"\x1bx", {key(0x2D00, A)}},
        {"\x1bX", {key(0x2D00, A | S)}},
        {"\x1b"
         "1",
         {key(0x7800, A)}},
        {"\x1b"
         "9",
         {key(0x8000, A)}},
        {"\x1b"
         "0",
         {key(0x8100, A)}},
        {"\x1b"
         "-",
         {key(0x8200, A)}},
        {"\x1b"
         "+",
         {key(0x8300, A | S)}},
        {"\x1b"
         "@",
         {key(0x7900, A | S)}},
        {"\x1b\r", {key(0x1C00, A)}},
        {"\x1b\x7f", {key(0x0E00, A)}},
    });
}

TEST(KeyDecoder, LoneEscResolvesAfterTheDelay) {
    KeyDecoder d;
    EXPECT_EQ(d.feed("\x1b", 100), Inputs{});
    EXPECT_EQ(d.msUntilExpiry(110), KeyDecoder::kEscDelayMs - 10);
    EXPECT_EQ(d.expire(100 + KeyDecoder::kEscDelayMs - 1), Inputs{});
    EXPECT_TRUE(d.escapePending());
    EXPECT_EQ(d.expire(100 + KeyDecoder::kEscDelayMs), Inputs{key(0x011B)});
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
        {0, {key(0x2D00, A)}},
        {KeyDecoder::kEscDelayMs - 1, {key(0x2D00, A)}},
        {KeyDecoder::kEscDelayMs, {key(0x011B), key(0x2D78)}},
        {500, {key(0x011B), key(0x2D78)}},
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
    EXPECT_EQ(d.feed("5H", 6), Inputs{key(0x7700, C)});
}

TEST(KeyDecoder, EscTwiceGivesTwoEscKeys) {
    KeyDecoder d;
    EXPECT_EQ(d.feed("\x1b\x1b", 0), Inputs{key(0x011B)});
    EXPECT_EQ(d.flush(), Inputs{key(0x011B)});
}

TEST(KeyDecoder, UnfinishedPrefixesResolveOnTimeout) {
    const std::vector<TestCase<std::string, Inputs>> table = {
        {"\x1b[", {key(0x1A00, A)}},      // Alt-[
        {"\x1bO", {key(0x1800, A | S)}},  // Alt-O
        {"\x1b[1;5", {}},                 // a cut sequence is dropped whole
        {"\x1b[<0;3", {}},
    };
    for (const auto& c : table) {
        KeyDecoder d;
        EXPECT_EQ(d.feed(c.in, 0), Inputs{});
        EXPECT_EQ(d.expire(KeyDecoder::kEscDelayMs), c.out) << "ESC" << c.in.substr(1);
        EXPECT_FALSE(d.escapePending());
    }
}

TEST(KeyDecoder, UnknownSequencesAreSwallowedWhole) {
    expectTable({
        {"\x1b[99~a", {key(0x1E61)}},
        {"\x1b[?1;2ca", {key(0x1E61)}},  // a device attributes reply
        {"\x1b[1;5Ya", {key(0x1E61)}},
        {"\x1bO5Za", {key(0x1E61)}},
        {"\x1b[200~", {}},
        {"\x1b[1;\x1b[A", {key(0x4800)}},  // a sequence cut by a new ESC
        {"\x1b[1\x01", {key(0x1E01, C)}},
    });
}

TEST(KeyDecoder, Utf8InputBecomesCodePage437) {
    expectTable({
        {"\xc3\xa9", {key(0x0082)}},                // é
        {"\xc3\xa4", {key(0x0084)}},                // ä
        {"\xe2\x96\x91", {key(0x00B0)}},            // light shade
        {"\xce\xa9x", {key(0x00EA), key(0x2D78)}},  // Ω, x
        {"\xe2\x82\xac", {}},                       // € has no byte: dropped
        {"\xf0\x9f\x98\x80", {}},                   // nor has an emoji
        {"\xff", {}},                               // not UTF-8 at all
        {"\xc3x", {key(0x2D78)}},                   // a broken character is dropped
        {"\xc1\x81", {}},                           // an overlong 'A'
    });
    KeyDecoder d;
    EXPECT_EQ(d.feed("\xc3", 0), Inputs{});
    EXPECT_EQ(d.feed("\xa9", 1), Inputs{key(0x0082)});
}

TEST(KeyDecoder, MouseReports) {
    expectTable({
        {"\x1b[<0;10;5M", {mouse(true, 0, 9, 4)}},
        {"\x1b[<0;10;5m", {mouse(false, 0, 9, 4)}},
        {"\x1b[<1;80;25M", {mouse(true, 1, 79, 24)}},
        {"\x1b[<2;1;1M", {mouse(true, 2, 0, 0)}},
        {"\x1b[<16;4;4M", {mouse(true, 0, 3, 3)}},  // with Ctrl held
        {"\x1b[<64;3;3M", {}},                      // wheel
        {"\x1b[<35;3;3M", {}},                      // motion
        {"\x1b[M !!", {mouse(true, 0, 0, 0)}},      // without SGR mode
        {"\x1b[M#*%", {mouse(false, 3, 9, 4)}},
    });
}

}  // namespace
}  // namespace platform
