// Memory for routine frames: blocks in a few size classes, kept on free lists once made, so
// starting a routine every frame allocates nothing after the first few.
#pragma once

#include <cstddef>

namespace eng {

class FramePool {
public:
    static void* Allocate(std::size_t size);
    static void Free(void* block, std::size_t size);
    // Makes sure the size class that holds frames of `size` bytes has made at least `blocks`
    // blocks, so that many frames of it alive at once take nothing from the heap in play.
    static void Reserve(std::size_t size, std::size_t blocks);
    // Blocks handed out and not yet freed (tests and benchmarks).
    static std::size_t LiveBlocks();
};

}  // namespace eng
