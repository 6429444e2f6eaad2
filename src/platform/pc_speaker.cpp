#include "platform/pc_speaker.h"

#include <algorithm>

#ifdef MORVANTE_HAVE_ALSA
#include <alsa/asoundlib.h>

#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>
#endif

namespace platform {

namespace {
constexpr int kTimerHz = 1193181;
}

int pcTimerFrequency(int hz) {
    if (hz <= 0) return 0;
    const int divisor = kTimerHz / hz;
    return kTimerHz / (divisor == 0 ? 65536 : divisor);
}

#ifdef MORVANTE_HAVE_ALSA

namespace {
constexpr unsigned kRate = 44100;
constexpr int kChunkFrames = kRate / 100;  // 10 ms: how late a change of tone can be
constexpr int16_t kAmplitude = 6000;

// ALSA reports a missing card on stderr, which is the user's screen.
void quietAlsa(const char*, int, const char*, int, const char*, ...) {}
}  // namespace

// Opens the device on the first tone; writes 10 ms chunks while a tone sounds and
// sleeps on the condition variable while it is silent, so silence costs nothing.
struct PcSpeaker::Player {
    std::mutex mutex;
    std::condition_variable changed;
    int hz = 0;
    bool quit = false;
    std::thread thread{[this] { run(); }};

    ~Player() {
        {
            std::lock_guard lock(mutex);
            quit = true;
        }
        changed.notify_all();
        thread.join();
    }

    void set(int newHz) {
        {
            std::lock_guard lock(mutex);
            hz = newHz;
        }
        changed.notify_all();
    }

    void run() {
        snd_lib_error_set_handler(quietAlsa);
        snd_pcm_t* pcm = nullptr;
        if (snd_pcm_open(&pcm, "default", SND_PCM_STREAM_PLAYBACK, SND_PCM_NONBLOCK) < 0) return;
        snd_pcm_nonblock(pcm, 0);
        if (snd_pcm_set_params(pcm, SND_PCM_FORMAT_S16, SND_PCM_ACCESS_RW_INTERLEAVED, 1, kRate, 1,
                               40000) < 0) {
            snd_pcm_close(pcm);
            return;
        }
        std::vector<int16_t> chunk(kChunkFrames);
        unsigned phase = 0;  // position in the wave, in units of 1 / kRate of a period
        bool playing = false;
        for (;;) {
            int tone;
            {
                std::unique_lock lock(mutex);
                if (hz == 0 && playing) {
                    snd_pcm_drop(pcm);  // stop now, not after what is buffered
                    snd_pcm_prepare(pcm);
                    playing = false;
                }
                changed.wait(lock, [this] { return hz != 0 || quit; });
                if (quit) break;
                tone = hz;
            }
            for (int16_t& s : chunk) {
                s = phase < kRate / 2 ? kAmplitude : -kAmplitude;
                phase = (phase + static_cast<unsigned>(tone)) % kRate;
            }
            playing = true;
            const snd_pcm_sframes_t n = snd_pcm_writei(pcm, chunk.data(), chunk.size());
            if (n < 0) snd_pcm_recover(pcm, static_cast<int>(n), 1);
        }
        snd_pcm_drop(pcm);
        snd_pcm_close(pcm);
    }
};

PcSpeaker::PcSpeaker() = default;
PcSpeaker::~PcSpeaker() = default;

void PcSpeaker::sound(int hz) {
    const int tone = pcTimerFrequency(hz);
    if (tone == 0) {
        noSound();
        return;
    }
    if (!player_) player_ = std::make_unique<Player>();
    player_->set(std::min(tone, static_cast<int>(kRate / 2)));
}

void PcSpeaker::noSound() {
    if (player_) player_->set(0);
}

#else

struct PcSpeaker::Player {};
PcSpeaker::PcSpeaker() = default;
PcSpeaker::~PcSpeaker() = default;
void PcSpeaker::sound(int) {}
void PcSpeaker::noSound() {}

#endif

}  // namespace platform
