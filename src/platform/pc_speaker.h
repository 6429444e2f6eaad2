// The PC speaker as a square wave on ALSA's default device. Built without ALSA, or
// when the device does not open, it is silent.
#pragma once

#include <memory>

namespace platform {

// The tone the PC timer really makes for a requested frequency: its divisor is
// 1193181 / hz with integer division, and a divisor of 0 counts as 65536.
int pcTimerFrequency(int hz);

class PcSpeaker {
  public:
    PcSpeaker();
    ~PcSpeaker();
    PcSpeaker(const PcSpeaker&) = delete;
    PcSpeaker& operator=(const PcSpeaker&) = delete;

    void sound(int hz);  // starts or changes the tone; 0 or less stops it
    void noSound();

  private:
    struct Player;  // the playing thread, when ALSA is there
    std::unique_ptr<Player> player_;
};

}  // namespace platform
