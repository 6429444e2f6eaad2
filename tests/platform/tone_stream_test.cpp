// The speaker's PCM stream, measured: the frequency of the wave, and the length of
// each tone in frames, however the writes fall.
#include "platform/tone_stream.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <map>
#include <vector>

#include "platform/pc_speaker.h"
#include "tone_lengths.h"

namespace platform {
namespace {

constexpr unsigned kRate = kSpeakerRate;
constexpr uint64_t kLeadUs = 50000;
constexpr uint64_t kStartUs = 7'000'000;  // any moment of the clock
constexpr int kTimerHz = 1193181;

uint32_t divisorFor(int hz) {
    return static_cast<uint32_t>(kTimerHz / hz);
}

double ms(size_t frames) {
    return frames * 1000.0 / kRate;
}

struct Switch {
    uint64_t atMs;
    int hz;  // 0: off
};

// Drives the stream as the speaker's thread does: at each wake, the switches made
// since, then the frames due. Wakes fall at uneven moments on purpose.
std::vector<int16_t> play(const std::vector<Switch>& switches, const std::vector<double>& wakesMs) {
    ToneStream stream(kRate, kLeadUs);
    stream.start(kStartUs + switches.front().atMs * 1000);
    std::vector<int16_t> frames;
    size_t next = 0;
    for (double wake : wakesMs) {
        const uint64_t now = kStartUs + static_cast<uint64_t>(wake * 1000);
        for (; next < switches.size() && kStartUs + switches[next].atMs * 1000 <= now; ++next)
            stream.set(kStartUs + switches[next].atMs * 1000,
                       switches[next].hz ? divisorFor(switches[next].hz) : 0);
        stream.renderUntil(now, frames);
    }
    return frames;
}

std::vector<double> unevenWakes(double untilMs) {
    std::vector<double> wakes;
    const double steps[] = {0.0, 3.1, 10.0, 14.7, 9.2, 1.0, 10.3, 22.5, 6.6};
    double t = 0;
    for (int i = 0; t < untilMs; ++i) {
        t += steps[i % 9];
        wakes.push_back(t);
    }
    return wakes;
}

// Frequency from the sign changes: half a period between neighbours, timed from the
// first to the last so the measure is finer than one frame per crossing.
double measuredHz(const std::vector<int16_t>& frames) {
    std::vector<size_t> crossings;
    for (size_t i = 1; i < frames.size(); ++i)
        if (frames[i - 1] != 0 && frames[i] != 0 && (frames[i - 1] > 0) != (frames[i] > 0))
            crossings.push_back(i);
    if (crossings.size() < 2) return 0;
    const double seconds = (crossings.back() - crossings.front()) / double(kRate);
    return (crossings.size() - 1) / 2.0 / seconds;
}

TEST(ToneStream, A440HzToneHasTheTimersFrequencyAndItsLength) {
    const std::vector<int16_t> frames = play({{0, 440}, {200, 0}}, unevenWakes(400));
    size_t first = 0;
    while (first < frames.size() && frames[first] == 0) ++first;
    size_t last = frames.size();
    while (last > 0 && frames[last - 1] == 0) --last;
    ASSERT_LT(first, last);
    EXPECT_NEAR(ms(first), kLeadUs / 1000.0, 0.1) << "the stream leads with silence";
    EXPECT_NEAR(ms(last - first), 200, 0.1);
    const std::vector<int16_t> tone(frames.begin() + first, frames.begin() + last);
    EXPECT_NEAR(measuredHz(tone), pcTimerFrequency(440), 1.0);
    EXPECT_NEAR(measuredHz(tone), double(kTimerHz) / divisorFor(440), 0.05);
}

TEST(ToneStream, EveryToneOfATuneLastsAsLongAsItWasSwitchedOn) {
    // The first tone and the last are where a buffer ahead of the clock adds or
    // cuts: a 50 ms last note must keep all of itself.
    const std::vector<int16_t> frames =
        play({{0, 1000}, {50, 2000}, {80, 500}, {230, 1000}, {280, 0}}, unevenWakes(600));
    const std::map<int, double> lengths = toneLengthsMs(frames, {500, 1000, 2000});
    EXPECT_NEAR(lengths.at(1000), 50 + 50, 2);
    EXPECT_NEAR(lengths.at(2000), 30, 2);
    EXPECT_NEAR(lengths.at(500), 150, 2);
    size_t sounding = 0;
    for (int16_t f : frames) sounding += f != 0;
    EXPECT_NEAR(ms(sounding), 280, 0.1) << "the tune as a whole, to the frame";
}

TEST(ToneStream, QuietOnlyAfterTheSilenceHasLasted) {
    ToneStream stream(kRate, kLeadUs);
    stream.start(kStartUs);
    std::vector<int16_t> frames;
    stream.set(kStartUs, divisorFor(1000));
    stream.renderUntil(kStartUs + 100'000, frames);
    EXPECT_FALSE(stream.quietFor(kStartUs + 100'000, 500'000));
    stream.set(kStartUs + 100'000, 0);
    stream.renderUntil(kStartUs + 400'000, frames);
    EXPECT_FALSE(stream.quietFor(kStartUs + 400'000, 500'000));
    stream.renderUntil(kStartUs + 700'000, frames);
    EXPECT_TRUE(stream.quietFor(kStartUs + 700'000, 500'000));
}

}  // namespace
}  // namespace platform
