#include "platform/file_stamp.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace platform {

namespace {

constexpr uint64_t kMultiplier = 0x9E3779B97F4A7C15ull;  // odd: multiplying is one-to-one

constexpr uint64_t byteSwapped(uint64_t word) {
    uint64_t out = 0;
    for (int i = 0; i < 8; ++i, word >>= 8) out = (out << 8) | (word & 0xFF);
    return out;
}

// Eight bytes as one number, the first in the low byte; one load where the machine
// is little-endian.
uint64_t littleEndianWord(const char* p) {
    uint64_t word;
    std::memcpy(&word, p, sizeof word);
    if constexpr (std::endian::native == std::endian::big) word = byteSwapped(word);
    return word;
}

// One-to-one in the state for a given word, and in the word for a given state: two
// streams that differ in one word never meet again.
uint64_t mixed(uint64_t state, uint64_t word) {
    state = (state ^ word) * kMultiplier;
    return state ^ (state >> 29);
}

}  // namespace

void ContentHash::mixBlock(const char* block) {
    // Four lanes side by side: the multiplications do not wait on one another.
    for (size_t lane = 0; lane < kLanes; ++lane)
        lanes_[lane] = mixed(lanes_[lane], littleEndianWord(block + 8 * lane));
}

void ContentHash::add(const char* data, size_t size) {
    length_ += size;
    if (pendingBytes_ > 0) {
        const size_t take = std::min(size, kBlock - pendingBytes_);
        std::memcpy(pending_ + pendingBytes_, data, take);
        pendingBytes_ += take;
        data += take;
        size -= take;
        if (pendingBytes_ < kBlock) return;
        mixBlock(pending_);
        pendingBytes_ = 0;
    }
    for (; size >= kBlock; data += kBlock, size -= kBlock) mixBlock(data);
    std::memcpy(pending_, data, size);
    pendingBytes_ = size;
}

uint64_t ContentHash::value() const {
    char last[kBlock] = {};
    std::memcpy(last, pending_, pendingBytes_);
    uint64_t state = kLanes;
    for (size_t lane = 0; lane < kLanes; ++lane)
        state = mixed(state, mixed(lanes_[lane], littleEndianWord(last + 8 * lane)));
    // The length tells "ab" from "ab\0": both leave the same padded last block.
    return mixed(state, length_);
}

}  // namespace platform
