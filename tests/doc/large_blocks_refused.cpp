#include "large_blocks_refused.h"

#include <cstdlib>
#include <new>

namespace {

// Blocks of this size or more are refused; 0 refuses none.
std::size_t refusedFrom = 0;

void* allocate(std::size_t size) noexcept {
    if (refusedFrom != 0 && size >= refusedFrom) return nullptr;
    return std::malloc(size != 0 ? size : 1);
}

void* allocateOrThrow(std::size_t size) {
    if (void* block = allocate(size)) return block;
    throw std::bad_alloc();
}

}  // namespace

LargeBlocksRefused::LargeBlocksRefused() {
    refusedFrom = kLarge;
}

LargeBlocksRefused::~LargeBlocksRefused() {
    refusedFrom = 0;
}

// Every form of operator new and delete is replaced, so that no block crosses from
// one allocator to the other (the sanitizers' allocator tells them apart). GCC sees
// free() on a block from operator new and warns; here both ends are ours and both
// use malloc's heap.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t size) {
    return allocateOrThrow(size);
}
void* operator new[](std::size_t size) {
    return allocateOrThrow(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return allocate(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return allocate(size);
}
void operator delete(void* block) noexcept {
    std::free(block);
}
void operator delete[](void* block) noexcept {
    std::free(block);
}
void operator delete(void* block, std::size_t) noexcept {
    std::free(block);
}
void operator delete[](void* block, std::size_t) noexcept {
    std::free(block);
}
void operator delete(void* block, const std::nothrow_t&) noexcept {
    std::free(block);
}
void operator delete[](void* block, const std::nothrow_t&) noexcept {
    std::free(block);
}
