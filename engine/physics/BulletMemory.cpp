// Bullet's heap memory, recycled: one list of freed blocks per 16-byte size class.
//
// Blocks come from malloc and go back on a list, never to the system. A freed block's list is
// found from its usable size (malloc_usable_size), not from a header, so a block Bullet took
// from malloc before the lists were installed is recycled like any other: a block filed under
// a class is always at least that class's size.
#include "engine/physics/detail/BulletMemory.h"

#include <LinearMath/btAlignedAllocator.h>
#include <malloc.h>   // Required for: malloc_usable_size (glibc and Emscripten both have it)

#include <algorithm>
#include <cstdlib>
#include <mutex>
#include <new>

namespace eng::physics_detail {
namespace {

constexpr std::size_t ClassStep = 16;
// Bullet's bodies take about 800 bytes, its shapes and tree nodes far less; bigger blocks are
// arrays that grow a few times per scene and go to malloc directly.
constexpr std::size_t LargestClass = 2048;
constexpr std::size_t ClassCount = LargestClass / ClassStep;

struct FreeBlock {
    FreeBlock* next;
};

struct Lists {
    std::mutex lock;   // uncontended: Bullet runs on one thread
    FreeBlock* heads[ClassCount + 1] = {};
    std::size_t fromSystem = 0;
    bool installed = false;
};

// Never destroyed: Bullet objects that are statics themselves free their blocks at exit.
Lists& TheLists() {
    alignas(Lists) static unsigned char storage[sizeof(Lists)];
    static Lists* lists = ::new (storage) Lists();
    return *lists;
}

void* Allocate(std::size_t size) {
    Lists& lists = TheLists();
    if (size > LargestClass) {
        std::lock_guard<std::mutex> guard(lists.lock);
        ++lists.fromSystem;
        return std::malloc(size);
    }
    const std::size_t c = std::max<std::size_t>(1, (size + ClassStep - 1) / ClassStep);
    {
        std::lock_guard<std::mutex> guard(lists.lock);
        if (FreeBlock* block = lists.heads[c]) {
            lists.heads[c] = block->next;
            return block;
        }
        ++lists.fromSystem;
    }
    return std::malloc(c * ClassStep);
}

void Release(void* memory) {
    if (!memory) return;
    const std::size_t usable = malloc_usable_size(memory);
    // A block well past the largest class was a big array's: the system takes it back.
    if (usable < ClassStep || usable >= LargestClass + 2 * ClassStep) {
        std::free(memory);
        return;
    }
    const std::size_t c = std::min(usable / ClassStep, ClassCount);
    Lists& lists = TheLists();
    std::lock_guard<std::mutex> guard(lists.lock);
    auto* block = static_cast<FreeBlock*>(memory);
    block->next = lists.heads[c];
    lists.heads[c] = block;
}

}  // namespace

void UseRecycledBulletMemory() {
    Lists& lists = TheLists();
    {
        std::lock_guard<std::mutex> guard(lists.lock);
        if (lists.installed) return;
        lists.installed = true;
    }
    btAlignedAllocSetCustom(&Allocate, &Release);
}

std::size_t BulletBlocksFromSystem() {
    Lists& lists = TheLists();
    std::lock_guard<std::mutex> guard(lists.lock);
    return lists.fromSystem;
}

}  // namespace eng::physics_detail
