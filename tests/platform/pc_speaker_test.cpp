// The speaker in both backends: the PC timer's frequencies, and a request it
// cannot make (18 Hz or less) leaving the speaker as it was.
#include "platform/pc_speaker.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/headless_backend.h"
#include "test_case.h"

namespace platform {
namespace {

TEST(PcSpeaker, ToneIsWhatTheTimerDivisorGives) {
    const std::vector<TestCase<int, int>> table = {
        {440, 440},    // 1193181 / 2711
        {1000, 1000},  // divisor 1193
        {3000, 3005},  // divisor 397
        {19, 19},      // divisor 62799
        {1193181, 1193181},
        {1193182, 18},  // divisor 0 is 65536 to the timer
        {0, 0},
        {-5, 0},
    };
    for (const auto& c : table) EXPECT_EQ(pcTimerFrequency(c.in), c.out) << c.in << " Hz";
}

TEST(PcSpeaker, OnlyA16BitRequestAbove18HzSounds) {
    const std::vector<TestCase<int, bool>> table = {
        {0, false},          {10, false}, {18, false},
        {19, true},          {440, true}, {65535, true},  // the timer's 16-bit request
        {-1, true},      // a negative 16-bit number is 65535 to the timer
        {65536, false},  // wraps to 0
        {65536 + 440, true},
    };
    for (const auto& c : table) EXPECT_EQ(pcSpeakerCanSound(c.in), c.out) << c.in << " Hz";
}

TEST(HeadlessSpeaker, A10HzToneChangesNothing) {
    HeadlessBackend machine;
    machine.sound(10);  // silence stays silence
    machine.delay(100);
    machine.sound(440);
    machine.delay(200);
    machine.sound(10);  // the 440 Hz tone goes on
    machine.delay(300);
    machine.sound(18);
    machine.delay(50);
    machine.noSound();
    ASSERT_EQ(machine.tones.size(), 1u);
    EXPECT_EQ(machine.tones[0].hz, 440);
    EXPECT_EQ(machine.tones[0].start, 100u);
    EXPECT_EQ(machine.tones[0].duration, 550u);
}

}  // namespace
}  // namespace platform
