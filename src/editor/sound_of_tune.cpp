#include "editor/sound_of_tune.h"

#include <algorithm>
#include <cctype>

#include "platform/ascii_case.h"

namespace editor {

namespace {

constexpr std::string_view kKeyword = "SoundOf";
constexpr size_t kComparedChars = 6;
// The mailer looks for the numbers within the first 255 characters only.
constexpr size_t kWordSearchLimit = 255;
constexpr int kNumbers = 1 + SoundOfTune::kRecords * 4;

bool isSoundOfLine(std::string_view text) {
    if (text.size() < kComparedChars) return false;
    for (size_t i = 0; i < kComparedChars; ++i) {
        if (platform::asciiLower(text[i]) != platform::asciiLower(kKeyword[i])) return false;
    }
    return true;
}

// Tabs separate words as well as spaces do: the mailer reads a tab-separated line
// the same way, and taking a tab for part of a word would shift every number.
bool isWordGap(char c) {
    return c == ' ' || c == '\t';
}

// Where the numbers begin: after the keyword, its first argument and the blanks
// after each.
size_t numbersStart(std::string_view text) {
    const size_t end = std::min(text.size(), kWordSearchLimit);
    size_t i = 0;
    for (int word = 0; word < 2; ++word) {
        while (i < end && !isWordGap(text[i])) ++i;
        while (i < end && isWordGap(text[i])) ++i;
    }
    return i;
}

int digitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return 99;
}

// One "%i" conversion at pos: blanks, an optional sign, then the digits of the base
// the prefix chooses. The value wraps to 16 bits as the original's int did. False,
// with pos unchanged, when no number is there.
bool readNumber(std::string_view text, size_t& pos, int16_t& value) {
    size_t i = pos;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    if (i >= text.size() || digitValue(text[i]) > 9) return false;

    int base = 10;
    if (text[i] == '0') {
        base = 8;
        ++i;  // the 0 is a number on its own when no digit of the base follows
        if (i + 1 < text.size() && (text[i] == 'x' || text[i] == 'X') &&
            digitValue(text[i + 1]) < 16) {
            base = 16;
            ++i;
        }
    }
    uint16_t magnitude = 0;
    while (i < text.size() && digitValue(text[i]) < base) {
        magnitude = static_cast<uint16_t>(magnitude * base + digitValue(text[i]));
        ++i;
    }
    value = static_cast<int16_t>(negative ? static_cast<uint16_t>(0u - magnitude) : magnitude);
    pos = i;
    return true;
}

}  // namespace

int SoundOfTune::length() const {
    int n = 0;
    while (n < kRecords && !records[n].empty()) ++n;
    return n;
}

std::optional<SoundOfTune> parseSoundOf(std::string_view text) {
    if (!isSoundOfLine(text)) return std::nullopt;
    SoundOfTune tune;
    int16_t numbers[kNumbers] = {};
    size_t pos = numbersStart(text);
    for (int n = 0; n < kNumbers && readNumber(text, pos, numbers[n]); ++n) {
    }
    tune.repeatCount = numbers[0];
    for (int r = 0; r < SoundOfTune::kRecords; ++r) {
        const int16_t* field = &numbers[1 + r * 4];
        tune.records[r] = {field[0], field[1], field[2], field[3]};
    }
    return tune;
}

}  // namespace editor
