// The real speaker through ALSA, its "default" device pointed at a file: each
// tone of a tune is in the stream for as long as the program let it sound, the
// first not longer, the last not cut.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "platform/pc_speaker.h"
#include "scratch_directory.h"
#include "tone_lengths.h"

namespace platform {
namespace {

using Clock = std::chrono::steady_clock;

constexpr unsigned kRate = kSpeakerRate;

std::vector<int16_t> readFrames(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), {}};
    std::vector<int16_t> frames(bytes.size() / 2);
    for (size_t i = 0; i < frames.size(); ++i)
        frames[i] = static_cast<int16_t>(static_cast<uint8_t>(bytes[2 * i]) |
                                         static_cast<uint8_t>(bytes[2 * i + 1]) << 8);
    return frames;
}

TEST(PcSpeakerAlsa, EachToneLastsAsLongAsItSounded) {
#ifndef MORVANTE_HAVE_ALSA
    GTEST_SKIP() << "built without ALSA: the speaker is silent";
#else
    ScratchDirectory home("morvante-alsa");
    const std::filesystem::path raw = home.path() / "speaker.raw";
    std::ofstream(home.path() / ".asoundrc")
        << "pcm.!default { type file slave.pcm \"null\" file \"" << raw.string()
        << "\" format \"raw\" }\n";
    setenv("HOME", home.path().c_str(), 1);  // ALSA reads ~/.asoundrc on first use

    // What the program really let each tone sound, measured around the calls.
    const std::vector<std::pair<int, int> > tune = {{1000, 50}, {2000, 30}, {500, 150}, {1000, 50}};
    std::map<int, double> sounded;
    {
        PcSpeaker speaker;
        Clock::time_point since = Clock::now();
        for (size_t i = 0; i < tune.size(); ++i) {
            speaker.sound(tune[i].first);
            const Clock::time_point on = Clock::now();
            if (i > 0)
                sounded[tune[i - 1].first] +=
                    std::chrono::duration<double, std::milli>(on - since).count();
            since = on;
            std::this_thread::sleep_for(std::chrono::milliseconds(tune[i].second));
        }
        speaker.noSound();
        sounded[tune.back().first] +=
            std::chrono::duration<double, std::milli>(Clock::now() - since).count();
        speaker.sound(10);  // changes nothing
    }                       // the speaker plays out what it holds and closes the device

    const std::vector<int16_t> frames = readFrames(raw);
    if (frames.empty()) GTEST_SKIP() << "ALSA's file device is not available here";
    const std::map<int, double> heard = toneLengthsMs(frames, {500, 1000, 2000});
    // The clock is read beside the speaker's own stamps, not at them: on a busy
    // machine the two can lie a few milliseconds apart. The fault this guards
    // against (a tone lengthened or cut by the device's buffer) is 40 ms.
    for (const auto& [hz, ms] : sounded) EXPECT_NEAR(heard.at(hz), ms, 10.0) << hz << " Hz";
#endif
}

}  // namespace
}  // namespace platform
