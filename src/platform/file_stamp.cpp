#include "platform/file_stamp.h"

namespace platform {

namespace {

constexpr uint64_t kMultiplier = 0x9E3779B97F4A7C15ull;  // odd: multiplying is one-to-one

uint64_t littleEndianWord(const char* p) {
    uint64_t word = 0;
    for (unsigned i = 0; i < 8; ++i) word |= uint64_t{static_cast<unsigned char>(p[i])} << (8 * i);
    return word;
}

}  // namespace

// Each step is one-to-one in the state for a given word, and in the word for a
// given state: two streams that differ in one word never meet again.
void ContentHash::mix(uint64_t word) {
    state_ = (state_ ^ word) * kMultiplier;
    state_ ^= state_ >> 29;
}

void ContentHash::add(const char* data, size_t size) {
    length_ += size;
    while (size > 0 && pendingBytes_ > 0) {
        pending_ |= uint64_t{static_cast<unsigned char>(*data++)} << (8 * pendingBytes_);
        --size;
        if (++pendingBytes_ == 8) {
            mix(pending_);
            pending_ = 0;
            pendingBytes_ = 0;
        }
    }
    for (; size >= 8; data += 8, size -= 8) mix(littleEndianWord(data));
    for (; size > 0; --size)
        pending_ |= uint64_t{static_cast<unsigned char>(*data++)} << (8 * pendingBytes_++);
}

uint64_t ContentHash::value() const {
    ContentHash end = *this;
    // The length tells "ab" from "ab\0": both leave the same padded last word.
    end.mix(end.pending_);
    end.mix(end.length_);
    return end.state_;
}

}  // namespace platform
