// The decoder against what seven real terminal emulators sent for the editor's keys
// (the measured table in tests/fixtures/terminal-keys, with its SOURCES.md). Every row measured
// under modes the program asks for must give its BIOS word and shift flags, except the
// rows listed below, where the emulator sends the same bytes as another key.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "key_names.h"
#include "platform/key_decoder.h"

namespace platform {
namespace {

// One measured row: the emulator, the modes it was measured under, the key's name, the bytes sent
// as hex, the BIOS word and shift flags expected, and the row's line in the table file for
// messages.
struct Row {
    std::string emulator, modes, key, hex;
    KeyStroke expected;
    int line = 0;
};

std::string tablePath() {
    return MORVANTE_KEY_TABLE;
}

// Two hex digits make one byte, so "1b5b41" gives 0x1B 0x5B 0x41. A trailing odd digit is dropped
// because the loop needs i + 1 < size.
std::string bytesOf(const std::string& hex) {
    std::string out;
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        out += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
    return out;
}

// Fields are separated by tabs. Blank lines, lines starting with '#' and the header row (first
// field "emulator") are skipped. Line numbers count every line, including skipped ones, so they
// match the file.
std::vector<Row> readTable(std::ifstream& in) {
    std::vector<Row> rows;
    std::string text;
    int line = 0;
    while (std::getline(in, text)) {
        ++line;
        if (text.empty() || text[0] == '#') continue;
        std::istringstream fields(text);
        Row r;
        std::string expected;
        std::getline(fields, r.emulator, '\t');
        std::getline(fields, r.modes, '\t');
        std::getline(fields, r.key, '\t');
        std::getline(fields, r.hex, '\t');
        std::getline(fields, expected, '\t');
        if (r.emulator == "emulator") continue;  // the header
        unsigned word = 0, flags = 0;
        // The expected field must hold two hex numbers, as "1c0d/00" gives word 0x1C0D and flags
        // 0. A row that does not parse is reported as a failure and skipped, and reading goes on.
        if (std::sscanf(expected.c_str(), "%x/%x", &word, &flags) != 2) {
            ADD_FAILURE() << "line " << line << ": no word/flags in '" << expected << "'";
            continue;
        }
        r.expected = {static_cast<uint16_t>(word), static_cast<uint8_t>(flags)};
        r.line = line;
        rows.push_back(r);
    }
    return rows;
}

// What the program writes when it takes the terminal: modifyOtherKeys 1, keypad
// mode, metaSendsEscape and kitty's flag 1. Rows measured under one of these (or
// two together) are what arrives now; nothing asked (mok0) and altSendsEscape
// (1039) are not.
const std::set<std::string> kModesAskedFor = {"mok1", "kx", "kbd1", "1036", "mok1-1036"};

// Rows no decoder can read as their key, because the bytes are another key's.
struct Impossible {
    const char* emulator;
    const char* modes;
    const char* key;
    const char* reason;
};

constexpr const char* kCtrlEnterIsCr =
    "Ctrl-Enter arrives as a plain CR, the bytes of Enter (only modifyOtherKeys and "
    "kitty's protocol tell them apart)";
constexpr const char* kStHome = "st sends Ctrl-Home as Home";
constexpr const char* kStDel =
    "st outside keypad mode (measured without it; the program sets it) sends Del as "
    "ESC [ P, which kitty's protocol sends for F1";
constexpr const char* kXtermEightBit =
    "xterm without metaSendsEscape (measured without it; the program sets it) sends "
    "Alt+letter as the letter with bit 7 set, the bytes of a typed accented letter";

// Each entry must name the emulator, modes and key exactly as the table spells them, because
// impossibleRow compares all three strings.
const Impossible kImpossible[] = {
    {"alacritty", "kx", "ctrl+Return", kCtrlEnterIsCr},
    {"alacritty", "mok1", "ctrl+Return", kCtrlEnterIsCr},
    {"alacritty", "kbd1", "ctrl+Return", kCtrlEnterIsCr},
    {"kitty", "kx", "ctrl+Return", kCtrlEnterIsCr},
    {"kitty", "mok1", "ctrl+Return", kCtrlEnterIsCr},
    {"lxterminal", "kx", "ctrl+Return", kCtrlEnterIsCr},
    {"lxterminal", "mok1", "ctrl+Return", kCtrlEnterIsCr},
    {"st", "kx", "ctrl+Return", kCtrlEnterIsCr},
    {"st", "mok1", "ctrl+Return", kCtrlEnterIsCr},
    {"urxvt", "kx", "ctrl+Return", kCtrlEnterIsCr},
    {"urxvt", "mok1", "ctrl+Return", kCtrlEnterIsCr},
    {"xfce4-terminal", "kx", "ctrl+Return", kCtrlEnterIsCr},
    {"xfce4-terminal", "mok1", "ctrl+Return", kCtrlEnterIsCr},
    {"xterm", "kx", "ctrl+Return", kCtrlEnterIsCr},
    {"xterm", "1036", "ctrl+Return", kCtrlEnterIsCr},
    {"st", "mok1", "ctrl+Home", kStHome},
    {"st", "kx", "ctrl+Home", kStHome},
    {"st", "mok1", "Delete", kStDel},
    {"xterm", "kx", "alt+x", kXtermEightBit},
    {"xterm", "mok1", "alt+1", kXtermEightBit},
    {"xterm", "mok1", "alt+BackSpace", kXtermEightBit},
    {"xterm", "mok1", "alt+e", kXtermEightBit},
    {"xterm", "mok1", "alt+f", kXtermEightBit},
    {"xterm", "mok1", "alt+q", kXtermEightBit},
    {"xterm", "mok1", "alt+s", kXtermEightBit},
    {"xterm", "mok1", "alt+x", kXtermEightBit},
};

// Returns a pointer into kImpossible, not a copy, so the test can count distinct entries by
// address.
const Impossible* impossibleRow(const Row& r) {
    for (const Impossible& i : kImpossible)
        if (r.emulator == i.emulator && r.modes == i.modes && r.key == i.key) return &i;
    return nullptr;
}

// Feeds every byte at once at time 1000 and then calls expire exactly kSequenceDelayMs later, as
// if no more bytes came. It appends what expire returns, so the result is all the burst decodes
// to.
std::vector<DecodedInput> decodeBurst(const std::string& bytes) {
    KeyDecoder d;
    std::vector<DecodedInput> out = d.feed(bytes, 1000);
    for (const DecodedInput& in : d.expire(1000 + KeyDecoder::kSequenceDelayMs)) out.push_back(in);
    return out;
}

std::string describe(const std::vector<DecodedInput>& inputs) {
    std::ostringstream s;
    s << "{";
    for (const DecodedInput& in : inputs) {
        s << " ";
        PrintTo(in, &s);
    }
    s << " }";
    return s.str();
}

TEST(EmulatorKeys, EveryMeasuredKeyGivesItsWord) {
    std::ifstream in(tablePath());
    ASSERT_TRUE(in) << "no measured table at " << tablePath();
    const std::vector<Row> rows = readTable(in);
    // Guards against a truncated or wrongly found table passing with few rows.
    ASSERT_GT(rows.size(), 900u) << "the table is cut short";

    int asked = 0, right = 0, impossible = 0, rightOverall = 0;
    std::set<const Impossible*> used;
    for (const Row& r : rows) {
        const std::vector<DecodedInput> got = decodeBurst(bytesOf(r.hex));
        const DecodedInput want{DecodedInput::Kind::kKey, r.expected, {}};
        // A row is right only if the burst decodes to exactly one key input with the expected word
        // and flags and nothing else.
        const bool ok = got == std::vector<DecodedInput>{want};
        // Counted before the mode filter, so the summary also covers rows measured under modes the
        // program does not set.
        rightOverall += ok;
        if (!kModesAskedFor.count(r.modes)) continue;
        ++asked;
        if (const Impossible* i = impossibleRow(r)) {
            used.insert(i);
            ++impossible;
            // A listed row that starts decoding right fails here, so the list cannot keep entries
            // that are no longer true.
            EXPECT_FALSE(ok) << "line " << r.line << " is listed as impossible but decodes right";
            continue;
        }
        right += ok;
        EXPECT_TRUE(ok) << "line " << r.line << ": " << r.emulator << " [" << r.modes << "] "
                        << r.key << " sends " << r.hex << ": decoded " << describe(got)
                        << ", expected " << describe({want});
    }
    // Entries are marked used only by rows under the modes asked for, so every entry must match
    // such a row.
    EXPECT_EQ(used.size(), std::size(kImpossible)) << "a listed row is not in the table";
    // Only a summary on standard output, not an assertion.
    std::printf(
        "measured table: %d rows under the modes asked for, %d right, %d impossible; "
        "%d of all %zu rows right\n",
        asked, right, impossible, rightOverall, rows.size());
}

}  // namespace
}  // namespace platform
