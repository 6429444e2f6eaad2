#include "platform/tone_stream.h"

namespace platform {

namespace {
constexpr uint64_t kTimerHz = 1193181;
constexpr uint64_t kMicro = 1000000;
}  // namespace

ToneStream::ToneStream(unsigned rate, uint64_t leadUs) : rate_(rate), leadUs_(leadUs) {}

uint64_t ToneStream::frameAt(uint64_t us) const {
    if (us <= originUs_) return 0;
    return (us - originUs_) * rate_ / kMicro;
}

void ToneStream::start(uint64_t nowUs) {
    originUs_ = nowUs >= leadUs_ ? nowUs - leadUs_ : 0;
    rendered_ = 0;
    changes_.clear();
    switchTo(0);
    silentSinceFrame_ = 0;
}

void ToneStream::set(uint64_t atUs, uint32_t divisor) {
    uint64_t frame = frameAt(atUs);
    if (frame < rendered_) frame = rendered_;  // already written: as soon as possible
    changes_.push_back({frame, divisor});
}

// The wave restarts its period on every switch, as the timer reloads its count.
// A tone above half the frame rate cannot be made and would alias into an audible
// one; the PC's would be ultrasonic anyway, so it is silence.
void ToneStream::switchTo(uint32_t divisor) {
    divisor_ = divisor;
    phase_ = 0;
    period_ =
        divisor != 0 && kTimerHz * 2 <= uint64_t{divisor} * rate_ ? uint64_t{divisor} * rate_ : 0;
}

void ToneStream::renderUntil(uint64_t nowUs, std::vector<int16_t>& out) {
    const uint64_t end = frameAt(nowUs);
    while (rendered_ < end) {
        while (!changes_.empty() && changes_.front().frame <= rendered_) {
            const bool wasSounding = divisor_ != 0;
            switchTo(changes_.front().divisor);
            if (wasSounding && divisor_ == 0) silentSinceFrame_ = rendered_;
            changes_.pop_front();
        }
        uint64_t stop = end;
        if (!changes_.empty() && changes_.front().frame < stop) stop = changes_.front().frame;
        for (; rendered_ < stop; ++rendered_) {
            if (period_ == 0) {
                out.push_back(0);
                continue;
            }
            out.push_back(phase_ * 2 < period_ ? kAmplitude : -kAmplitude);
            phase_ = (phase_ + kTimerHz) % period_;
        }
    }
}

bool ToneStream::quietFor(uint64_t nowUs, uint64_t quietUs) const {
    if (divisor_ != 0 || !changes_.empty()) return false;
    const uint64_t quietFrames = quietUs * rate_ / kMicro;
    return frameAt(nowUs) >= silentSinceFrame_ + quietFrames && rendered_ >= silentSinceFrame_;
}

}  // namespace platform
