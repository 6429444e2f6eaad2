#include "editor/sound_of_player.h"

#include <algorithm>

#include "editor/sound_of_tune.h"
#include "platform/key_words.h"
#include "screen/key_reader.h"
#include "screen/screen_model.h"
#include "screen/speaker.h"

namespace editor {

using screen::delayMilliseconds;
using screen::presentScreen;
using screen::speakerOff;
using screen::speakerSound;
using screen::withdrawTypedKey;

namespace {

// How often a playing tune looks for Esc.
constexpr int kEscPollMs = 100;

// A mistyped line can hold a tune of hours (thousands of repeats of long tones), and
// no key is read while it plays: Esc, and only Esc, cuts it short. It is taken out
// of the keyboard buffer; every other key waits there for the editor.
bool escTyped() {
    return withdrawTypedKey(keys::kEsc);
}

// The wait of one tone, in slices short enough to notice Esc. false when Esc ended it.
bool waitTone(int16_t duration) {
    for (int left = duration; left > 0; left -= kEscPollMs) {
        delayMilliseconds(std::min(left, kEscPollMs));
        if (escTyped()) return false;
    }
    return true;
}

// Each tone follows the last without a pause; the speaker itself keeps sounding
// through a frequency it cannot make, so the tune needs no special case for one.
// false when Esc ended the tune.
bool playRecord(const SoundRecord& record) {
    int16_t hz = record.start;
    for (int16_t i = 0; i < record.count; ++i) {
        hz = static_cast<int16_t>(hz + record.step);
        speakerSound(hz);
        if (!waitTone(record.duration)) return false;
    }
    return true;
}

bool playTune(const SoundOfTune& tune) {
    const int records = tune.length();
    for (int16_t pass = 0; pass < tune.repeatCount; ++pass) {
        for (int r = 0; r < records; ++r)
            if (!playRecord(tune.records[r])) return false;
    }
    return true;
}

}  // namespace

void playSoundOf(const std::string& text) {
    const std::optional<SoundOfTune> tune = parseSoundOf(text);
    if (!tune) return;
    // The tune takes the program's time: the user sees the accepted line first.
    presentScreen();
    playTune(*tune);
    speakerOff();
}

}  // namespace editor
