// The PC speaker as a stream of PCM frames: a square wave at the PC timer's own
// frequency, following the moments the speaker was switched. A pure unit: the
// caller tells the time and takes the frames, so the wave can be measured.
#pragma once

#include <cstdint>
#include <deque>
#include <vector>

namespace platform {

class ToneStream {
  public:
    static constexpr int16_t kAmplitude = 6000;

    // leadUs is how far the stream runs behind the switching: the frames of a
    // moment are written at that moment and played leadUs later, so the device
    // always holds about leadUs of sound and a late write does not break a tone.
    ToneStream(unsigned rate, uint64_t leadUs);

    // A new stream, silent, whose frame for the moment nowUs is leadUs in.
    void start(uint64_t nowUs);
    // From the moment atUs on, the speaker sounds with this timer divisor (the
    // PC's 1193181 / divisor Hz); divisor 0 silences it. Moments come in order,
    // none before the last renderUntil.
    void set(uint64_t atUs, uint32_t divisor);
    // Appends the frames due by nowUs. Every tone gets, to the frame, the length
    // between its switching moments, however the stream is cut into writes.
    void renderUntil(uint64_t nowUs, std::vector<int16_t>& out);
    // Silent, all of it written, and no tone for at least quietUs before nowUs.
    bool quietFor(uint64_t nowUs, uint64_t quietUs) const;

    uint64_t framesRendered() const { return rendered_; }
    uint64_t frameAt(uint64_t us) const;

  private:
    struct Change {
        uint64_t frame;
        uint32_t divisor;
    };
    void switchTo(uint32_t divisor);

    unsigned rate_;
    uint64_t leadUs_;
    uint64_t originUs_ = 0;  // the moment of frame 0, leadUs before the first write
    uint64_t rendered_ = 0;
    std::deque<Change> changes_;
    uint32_t divisor_ = 0;
    uint64_t period_ = 0;  // one wave period in units of 1 / (1193181 * rate) s; 0 silent
    uint64_t phase_ = 0;
    uint64_t silentSinceFrame_ = 0;
};

}  // namespace platform
