// Arbitrary terminal input, cut at arbitrary points and spread over time, must
// decode without crashing and without a key word out of the BIOS's range.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/key_decoder.h"

namespace {
constexpr uint8_t kShiftBits =
    platform::kRightShift | platform::kLeftShift | platform::kCtrlDown | platform::kAltDown;
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    platform::KeyDecoder decoder;
    uint64_t now = 0;
    size_t i = 0;
    while (i < size) {
        // The first byte of each chunk says how long it is and how much time passed.
        const uint8_t control = data[i++];
        const size_t length = std::min<size_t>(control & 0x0F, size - i);
        // Steps of up to 555 ms: past the Esc delay and the wait for a begun sequence.
        now += (control >> 4) * 37;
        for (const auto& event :
             decoder.feed(std::string_view(reinterpret_cast<const char*>(data + i), length), now))
            if (event.kind == platform::DecodedInput::Kind::kKey &&
                (event.key.modifiers & ~kShiftBits))
                std::abort();
        i += length;
        decoder.expire(now);
    }
    decoder.flush();
    return 0;
}
