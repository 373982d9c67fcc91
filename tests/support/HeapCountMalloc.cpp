// The replaced malloc family behind HeapCount.h (pf_count_malloc): every allocation of the
// process is counted, Bullet's and the driver's as well as operator new's, with glibc's own
// functions doing the work underneath.
#include <atomic>
#include <cerrno>
#include <cstddef>

#include "tests/support/HeapCount.h"
#include "tests/support/HeapTrace.h"

extern "C" {
void* __libc_malloc(std::size_t);
void* __libc_calloc(std::size_t, std::size_t);
void* __libc_realloc(void*, std::size_t);
void* __libc_memalign(std::size_t, std::size_t);
void __libc_free(void*);
}

namespace {
std::atomic<uint64_t> allocations{0};
void Count() {
    allocations.fetch_add(1, std::memory_order_relaxed);
    eng::test::detail::TraceAllocation();
}
}  // namespace

extern "C" {
void* malloc(std::size_t n) {
    Count();
    return __libc_malloc(n);
}
void* calloc(std::size_t n, std::size_t m) {
    Count();
    return __libc_calloc(n, m);
}
void* realloc(void* p, std::size_t n) {
    Count();
    return __libc_realloc(p, n);
}
void* memalign(std::size_t a, std::size_t n) {
    Count();
    return __libc_memalign(a, n);
}
void* aligned_alloc(std::size_t a, std::size_t n) { return memalign(a, n); }
int posix_memalign(void** out, std::size_t a, std::size_t n) {
    void* p = memalign(a, n);
    if (!p) return ENOMEM;
    *out = p;
    return 0;
}
void free(void* p) { __libc_free(p); }
}

namespace eng::test {
uint64_t HeapAllocations() { return allocations.load(std::memory_order_relaxed); }
}  // namespace eng::test
