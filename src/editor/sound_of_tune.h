// The tune a SoundOf line of T-MAIL.CTL describes: a repeat count and up to ten
// records of rising (or falling) tones, read the way the mailer reads them.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace editor {

// Every number of the line is a 16-bit signed value, as on the original machine.
struct SoundRecord {
    int16_t start = 0;     // base frequency in Hz
    int16_t step = 0;      // added before each tone, so the first tone is start + step
    int16_t duration = 0;  // length of each tone in milliseconds
    int16_t count = 0;     // tones in the record
    bool empty() const { return start == 0 && step == 0 && duration == 0 && count == 0; }
};

struct SoundOfTune {
    static constexpr int kRecords = 10;
    int16_t repeatCount = 0;
    // Numbers the line does not give are 0, so nothing of an earlier line survives.
    std::array<SoundRecord, kRecords> records{};
    // The records that play: those before the first all-zero one.
    int length() const;
};

// The tune of a SoundOf line, or nothing when the line is not one (its first six
// characters, compared without regard to case, differ from "SoundO"). The keyword
// and its first argument are skipped; then up to 41 numbers are read as C's "%i"
// reads them (sign, decimal, 0x hexadecimal, leading-0 octal), stopping at the
// first text that is not a number.
std::optional<SoundOfTune> parseSoundOf(std::string_view text);

}  // namespace editor
