// Memory that runs out, for tests: a program linking large_blocks_refused.cpp has
// every form of operator new replaced, and while a LargeBlocksRefused lives, blocks of
// kLarge bytes or more are refused (null, or std::bad_alloc where new throws).
#pragma once

#include <cstddef>

class LargeBlocksRefused {
  public:
    static constexpr std::size_t kLarge = 1 << 20;
    LargeBlocksRefused();
    ~LargeBlocksRefused();
    LargeBlocksRefused(const LargeBlocksRefused&) = delete;
    LargeBlocksRefused& operator=(const LargeBlocksRefused&) = delete;
};
