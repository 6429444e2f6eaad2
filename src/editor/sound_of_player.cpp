#include "editor/sound_of_player.h"

#include <algorithm>

#include "editor/sound_of_tune.h"
#include "platform/backend.h"
#include "platform/key_words.h"
#include "screen/screen_model.h"

namespace {

// How often a playing tune looks for Esc.
constexpr int kEscPollMs = 100;

// A mistyped line can hold a tune of hours (thousands of repeats of long tones), and
// no key is read while it plays: Esc, and only Esc, cuts it short. It is taken out
// of the keyboard buffer; every other key waits there for the editor.
bool escTyped(platform::Backend& machine) {
    machine.readInput(0);
    return machine.removeKey(keys::kEsc);
}

// The wait of one tone, in slices short enough to notice Esc. false when Esc ended it.
bool waitTone(int16_t duration, platform::Backend& machine) {
    for (int left = duration; left > 0; left -= kEscPollMs) {
        machine.delay(std::min(left, kEscPollMs));
        if (escTyped(machine)) return false;
    }
    return true;
}

// Each tone follows the last without a pause; the speaker itself keeps sounding
// through a frequency it cannot make, so the tune needs no special case for one.
// false when Esc ended the tune.
bool playRecord(const SoundRecord& record, platform::Backend& speaker) {
    int16_t hz = record.start;
    for (int16_t i = 0; i < record.count; ++i) {
        hz = static_cast<int16_t>(hz + record.step);
        speaker.sound(hz);
        if (!waitTone(record.duration, speaker)) return false;
    }
    return true;
}

bool playTune(const SoundOfTune& tune, platform::Backend& speaker) {
    const int records = tune.length();
    for (int16_t pass = 0; pass < tune.repeatCount; ++pass) {
        for (int r = 0; r < records; ++r)
            if (!playRecord(tune.records[r], speaker)) return false;
    }
    return true;
}

}  // namespace

void playSoundOf(const std::string& text) {
    const std::optional<SoundOfTune> tune = parseSoundOf(text);
    if (!tune) return;
    // The tune takes the program's time: the user sees the accepted line first.
    presentScreen();
    platform::Backend& speaker = platform::backend();
    playTune(*tune, speaker);
    speaker.noSound();
}
