// The PC speaker as a square wave on ALSA's default device. Built without ALSA, or
// when the device does not open, it is silent.
#pragma once

#include <cstdint>
#include <memory>

namespace platform {

// The tone the PC timer really makes for a requested frequency: its divisor is
// 1193181 / hz with integer division, and a divisor of 0 counts as 65536.
int pcTimerFrequency(int hz);

// A request reaches the timer as a 16-bit unsigned frequency.
constexpr int pcSpeakerRequest(int hz) {
    return hz & 0xFFFF;
}
// 18 Hz or less has no 16-bit divisor: the speaker is left as it is, a tone going
// on and silence staying silence. Both backends keep this rule.
constexpr bool pcSpeakerCanSound(int hz) {
    return pcSpeakerRequest(hz) > 18;
}

class PcSpeaker {
  public:
    PcSpeaker();
    ~PcSpeaker();
    PcSpeaker(const PcSpeaker&) = delete;
    PcSpeaker& operator=(const PcSpeaker&) = delete;

    void sound(int hz);  // starts or changes the tone; see pcSpeakerCanSound
    void noSound();

  private:
    struct Player;  // the playing thread, when ALSA is there
    std::unique_ptr<Player> player_;
};

}  // namespace platform
