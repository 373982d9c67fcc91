// Memory for routine frames: blocks in a few size classes, kept on free lists once made, so
// starting a routine every frame allocates nothing after the first few.
#pragma once

#include <cstddef>

namespace eng {

class FramePool {
public:
    static void* Allocate(std::size_t size);
    static void Free(void* block, std::size_t size);
    // Blocks handed out and not yet freed (tests and benchmarks).
    static std::size_t LiveBlocks();
};

}  // namespace eng
