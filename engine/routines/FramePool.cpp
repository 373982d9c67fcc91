// Size-class free lists for routine frames; frames larger than the biggest class use the heap.
#include "engine/routines/FramePool.h"

#include <cstdlib>
#include <new>

namespace eng {
namespace {

// Serves blocks from free lists of doubling size, refilled in malloc'd chunks, and passes larger
// requests to operator new. Allocate and Free each work out the list from the size, so Free needs
// the size the block was allocated with. The lists are shared static state without a lock, so
// calls must not overlap between threads.
constexpr std::size_t ClassCount = 7;   // 128, 256, ... 8192 bytes
constexpr std::size_t SmallestClass = 128;
constexpr std::size_t BlocksPerChunk = 16;

struct FreeBlock {
    FreeBlock* next;
};

struct Pools {
    FreeBlock* free[ClassCount] = {};
    std::size_t made[ClassCount] = {};
    std::size_t live = 0;
};

Pools& State() {
    static Pools pools;
    return pools;
}

// Picks the smallest class that fits: 128 gives 0, 129 gives 1 (256 bytes), 8192 gives 6, and 8193
// gives -1, the heap.
int ClassOf(std::size_t size) {
    std::size_t blockSize = SmallestClass;
    for (std::size_t i = 0; i < ClassCount; ++i, blockSize *= 2)
        if (size <= blockSize) return static_cast<int>(i);
    return -1;
}

void Refill(Pools& pools, int sizeClass, std::size_t blocks = BlocksPerChunk) {
    std::size_t blockSize = SmallestClass << sizeClass;
    // Chunks live for the whole run; the pool never gives memory back.
    auto* chunk = static_cast<unsigned char*>(std::malloc(blockSize * blocks));
    if (!chunk) throw std::bad_alloc();
    pools.made[sizeClass] += blocks;
    for (std::size_t i = 0; i < blocks; ++i) {
        auto* block = reinterpret_cast<FreeBlock*>(chunk + i * blockSize);
        // The link sits in the free block's own first bytes, so the list costs no extra memory.
        block->next = pools.free[sizeClass];
        pools.free[sizeClass] = block;
    }
}

}  // namespace

void* FramePool::Allocate(std::size_t size) {
    Pools& pools = State();
    ++pools.live;
    int sizeClass = ClassOf(size);
    if (sizeClass < 0) return ::operator new(size);
    if (!pools.free[sizeClass]) Refill(pools, sizeClass);
    FreeBlock* block = pools.free[sizeClass];
    pools.free[sizeClass] = block->next;
    return block;
}

void FramePool::Free(void* block, std::size_t size) {
    Pools& pools = State();
    --pools.live;
    int sizeClass = ClassOf(size);
    if (sizeClass < 0) {
        ::operator delete(block);
        return;
    }
    auto* freed = static_cast<FreeBlock*>(block);
    freed->next = pools.free[sizeClass];
    pools.free[sizeClass] = freed;
}

void FramePool::Reserve(std::size_t size, std::size_t blocks) {
    Pools& pools = State();
    int sizeClass = ClassOf(size);
    // Counts blocks ever made, in use or free: with 16 made and 1024 asked for, one chunk of 1008
    // is added.
    if (sizeClass < 0 || pools.made[sizeClass] >= blocks) return;
    Refill(pools, sizeClass, blocks - pools.made[sizeClass]);
}

std::size_t FramePool::LiveBlocks() { return State().live; }

}  // namespace eng
