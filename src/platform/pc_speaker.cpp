#include "platform/pc_speaker.h"

#ifdef MORVANTE_HAVE_ALSA
#include <alsa/asoundlib.h>
#include <dlfcn.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/tone_stream.h"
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
constexpr unsigned kRate = 48000;
constexpr uint64_t kLeadUs = 50000;     // what the device holds while a tune plays
constexpr unsigned kBufferUs = 200000;  // room for the lead and a late wake-up
constexpr auto kWakeEvery = std::chrono::milliseconds(10);
constexpr uint64_t kIdleAfterUs = 500000;  // silence this long lets the device rest

uint64_t nowUs() {
    return std::chrono::duration_cast<std::chrono::microseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// ALSA reports a missing card on stderr, which is the user's screen.
void quietAlsa(const char*, int, const char*, int, const char*, ...) {}

// The ALSA library is opened with the first tone, not linked: most sessions play
// none, and a linked library is loaded, relocated and partly paged in at every start.
struct Alsa {
    decltype(&snd_lib_error_set_handler) setErrorHandler = nullptr;
    decltype(&snd_pcm_open) open = nullptr;
    decltype(&snd_pcm_nonblock) nonblock = nullptr;
    decltype(&snd_pcm_set_params) setParams = nullptr;
    decltype(&snd_pcm_prepare) prepare = nullptr;
    decltype(&snd_pcm_writei) writei = nullptr;
    decltype(&snd_pcm_recover) recover = nullptr;
    decltype(&snd_pcm_drain) drain = nullptr;
    decltype(&snd_pcm_close) close = nullptr;

    // Null when the library or one of its functions is missing: tones are dropped.
    static const Alsa* load() {
        static const Alsa* const loaded = []() -> const Alsa* {
            // Kept open for the rest of the program: the thread may still run at exit.
            void* library = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
            if (!library) return nullptr;
            static Alsa alsa;
            const bool found = find(library, "snd_lib_error_set_handler", alsa.setErrorHandler) &&
                               find(library, "snd_pcm_open", alsa.open) &&
                               find(library, "snd_pcm_nonblock", alsa.nonblock) &&
                               find(library, "snd_pcm_set_params", alsa.setParams) &&
                               find(library, "snd_pcm_prepare", alsa.prepare) &&
                               find(library, "snd_pcm_writei", alsa.writei) &&
                               find(library, "snd_pcm_recover", alsa.recover) &&
                               find(library, "snd_pcm_drain", alsa.drain) &&
                               find(library, "snd_pcm_close", alsa.close);
            return found ? &alsa : nullptr;
        }();
        return loaded;
    }

    template <typename Function>
    static bool find(void* library, const char* name, Function& function) {
        function = reinterpret_cast<Function>(dlsym(library, name));
        return function != nullptr;
    }
};

struct Switch {
    uint64_t atUs;
    uint32_t divisor;
};
}  // namespace

// Opens the device on the first tone. Each switch of the speaker is stamped with
// the moment it happened, and the thread writes the wave up to the present every
// 10 ms, so a tone lasts as long as the program let it sound, to the frame, and
// the last one is played out rather than cut. After half a second of silence the
// thread sleeps until the next tone, so silence costs nothing.
struct PcSpeaker::Player {
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<Switch> switches;
    bool quit = false;
    bool dead = false;         // no device: tones are dropped
    uint32_t lastDivisor = 0;  // what the program last asked for
    std::thread thread{[this] { run(); }};

    ~Player() {
        {
            std::lock_guard lock(mutex);
            quit = true;
        }
        changed.notify_all();
        thread.join();
    }

    void set(uint32_t divisor) {
        {
            std::lock_guard lock(mutex);
            // The same divisor again changes nothing the timer would make.
            if (dead || divisor == lastDivisor) return;
            lastDivisor = divisor;
            switches.push_back({nowUs(), divisor});
        }
        changed.notify_all();
    }

    static snd_pcm_t* openDevice(const Alsa& alsa) {
        alsa.setErrorHandler(quietAlsa);
        snd_pcm_t* pcm = nullptr;
        if (alsa.open(&pcm, "default", SND_PCM_STREAM_PLAYBACK, SND_PCM_NONBLOCK) < 0)
            return nullptr;
        alsa.nonblock(pcm, 0);
        if (alsa.setParams(pcm, SND_PCM_FORMAT_S16, SND_PCM_ACCESS_RW_INTERLEAVED, 1, kRate, 1,
                           kBufferUs) < 0) {
            alsa.close(pcm);
            return nullptr;
        }
        return pcm;
    }

    void run() {
        const Alsa* const library = Alsa::load();
        snd_pcm_t* pcm = library ? openDevice(*library) : nullptr;
        if (!pcm) {
            std::lock_guard lock(mutex);
            dead = true;
            switches.clear();
            return;
        }
        const Alsa& alsa = *library;
        ToneStream stream(kRate, kLeadUs);
        std::vector<int16_t> frames;
        bool playing = false;
        for (;;) {
            std::vector<Switch> taken;
            bool quitting;
            uint64_t now;
            {
                std::unique_lock lock(mutex);
                if (playing)
                    changed.wait_for(lock, kWakeEvery);
                else
                    changed.wait(lock, [this] { return !switches.empty() || quit; });
                taken.swap(switches);
                quitting = quit;
                // Read under the lock: every switch stamped later comes next time.
                now = nowUs();
            }
            if (!playing && taken.empty()) break;  // quitting while at rest
            if (!playing) {
                alsa.prepare(pcm);
                stream.start(taken.front().atUs);
                playing = true;
            }
            for (const Switch& s : taken) stream.set(s.atUs, s.divisor);
            frames.clear();
            stream.renderUntil(now, frames);
            write(alsa, pcm, frames);
            if (quitting || stream.quietFor(now, kIdleAfterUs)) {
                alsa.drain(pcm);  // what is in the device is the end of the tune
                playing = false;
                if (quitting) break;
            }
        }
        alsa.close(pcm);
    }

    // After an underrun (the thread was held up longer than the lead) the device
    // has a gap, and the frames since come at once: the buffer refills itself and
    // no tone loses or gains a frame.
    static void write(const Alsa& alsa, snd_pcm_t* pcm, const std::vector<int16_t>& frames) {
        size_t done = 0;
        while (done < frames.size()) {
            const snd_pcm_sframes_t n =
                alsa.writei(pcm, frames.data() + done, frames.size() - done);
            if (n >= 0)
                done += static_cast<size_t>(n);
            else if (alsa.recover(pcm, static_cast<int>(n), 1) < 0)
                return;
        }
    }
};

PcSpeaker::PcSpeaker() = default;
PcSpeaker::~PcSpeaker() = default;

void PcSpeaker::sound(int hz) {
    if (!pcSpeakerCanSound(hz)) return;
    if (!player_) player_ = std::make_unique<Player>();
    player_->set(static_cast<uint32_t>(kTimerHz / pcSpeakerRequest(hz)));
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
