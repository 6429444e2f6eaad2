#include "editor/sound_of_player.h"

#include "editor/sound_of_tune.h"
#include "platform/backend.h"
#include "screen/screen_model.h"

namespace {

// Each tone follows the last without a pause; the speaker itself keeps sounding
// through a frequency it cannot make, so the tune needs no special case for one.
void playRecord(const SoundRecord& record, platform::Backend& speaker) {
    int16_t hz = record.start;
    for (int16_t i = 0; i < record.count; ++i) {
        hz = static_cast<int16_t>(hz + record.step);
        speaker.sound(hz);
        speaker.delay(record.duration);
    }
}

}  // namespace

void playSoundOf(const std::string& text) {
    const std::optional<SoundOfTune> tune = parseSoundOf(text);
    if (!tune) return;
    // The tune takes the program's time: the user sees the accepted line first.
    presentScreen();
    platform::Backend& speaker = platform::backend();
    const int records = tune->length();
    for (int16_t pass = 0; pass < tune->repeatCount; ++pass) {
        for (int r = 0; r < records; ++r) playRecord(tune->records[r], speaker);
    }
    speaker.noSound();
}
