// What was read of a file: enough to tell at the save whether the file on disk is
// still the one whose text the user has been editing.
#pragma once

#include <cstddef>
#include <cstdint>

namespace platform {

// A hash of a stream of bytes, fed in pieces of any size: the same bytes give the
// same value however they were cut. Not cryptographic: it tells a changed file
// from the one read, not a forged one. Any change confined to one 8-byte word of
// the stream always changes the value.
class ContentHash {
  public:
    void add(const char* data, size_t size);
    uint64_t value() const;

  private:
    static constexpr size_t kLanes = 4;
    static constexpr size_t kBlock = 8 * kLanes;  // bytes taken at a time, a word a lane
    void mixBlock(const char* block);
    uint64_t lanes_[kLanes] = {0x6A09E667F3BCC908ull, 0xBB67AE8584CAA73Bull, 0x3C6EF372FE94F82Bull,
                               0xA54FF53A5F1D36F1ull};
    char pending_[kBlock] = {};  // the start of an unfinished block
    size_t pendingBytes_ = 0;
    uint64_t length_ = 0;
};

struct FileStamp {
    bool known = false;  // set once a file was opened and read
    uint64_t device = 0;
    uint64_t inode = 0;
    int64_t modifiedSeconds = 0;  // the modification time when it was opened
    int64_t modifiedNanoseconds = 0;
    uint64_t size = 0;  // bytes read
    uint64_t hash = 0;  // ContentHash of those bytes
};

}  // namespace platform
