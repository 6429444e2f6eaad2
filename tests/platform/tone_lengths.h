// How long each tone of a speaker's PCM stream sounds, measured from the wave
// itself, for the tests of the stream and of the real speaker.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <map>
#include <vector>

namespace platform {

constexpr unsigned kSpeakerRate = 48000;  // frames a second of the speaker's stream

// Milliseconds of each tone, from the half periods (runs of one sign) of the wave,
// each counted to the tone whose half period is nearest its length: at 48 kHz a run
// of 1000 Hz is 24 frames, of 2000 Hz 12 and of 500 Hz 48, so only the run cut by a
// switch can fall wrong.
inline std::map<int, double> toneLengthsMs(const std::vector<int16_t>& frames,
                                           const std::vector<int>& tones) {
    std::map<int, double> lengths;
    for (size_t i = 0; i < frames.size();) {
        size_t j = i;
        while (j < frames.size() && frames[j] == frames[i]) ++j;
        if (frames[i] != 0) {
            const double run = static_cast<double>(j - i);
            int best = tones.front();
            for (int hz : tones)
                if (std::abs(kSpeakerRate / 2.0 / hz - run) <
                    std::abs(kSpeakerRate / 2.0 / best - run))
                    best = hz;
            lengths[best] += run * 1000 / kSpeakerRate;
        }
        i = j;
    }
    return lengths;
}

}  // namespace platform
