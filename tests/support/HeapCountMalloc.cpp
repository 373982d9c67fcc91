// The malloc counter behind HeapCount.h (pf_count_malloc): every allocation of the process is
// counted, Bullet's and the driver's as well as operator new's.
//
// On a plain build the malloc family is replaced, with glibc's own functions doing the work
// underneath. Under AddressSanitizer the sanitizer owns malloc (a replacement would take its
// allocator away from it, and it allocates before any of ours could run), so the count comes
// from the hook it calls on every allocation it makes instead.
#include <atomic>
#include <cerrno>
#include <cstddef>

#include "tests/support/HeapCount.h"
#include "tests/support/HeapTrace.h"

#if defined(__SANITIZE_ADDRESS__)
#define PF_COUNT_BY_HOOK 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define PF_COUNT_BY_HOOK 1
#endif
#endif

#ifdef PF_COUNT_BY_HOOK
// The sanitizer runtime's own entry point (GCC ships no header that declares it).
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*onMalloc)(const volatile void*, std::size_t),
                                                         void (*onFree)(const volatile void*));
#endif

namespace {
std::atomic<uint64_t> allocations{0};
void Count() {
    allocations.fetch_add(1, std::memory_order_relaxed);
    eng::test::detail::TraceAllocation();
}
}  // namespace

#ifdef PF_COUNT_BY_HOOK

namespace {
void OnMalloc(const volatile void*, std::size_t) { Count(); }
void OnFree(const volatile void*) {}
// Installed while the binary's statics are made, before any test reads the count.
const bool installed = __sanitizer_install_malloc_and_free_hooks(OnMalloc, OnFree) != 0;
}  // namespace

namespace eng::test {
uint64_t HeapAllocations() {
    static_cast<void>(installed);
    return allocations.load(std::memory_order_relaxed);
}
}  // namespace eng::test

#else

extern "C" {
void* __libc_malloc(std::size_t);
void* __libc_calloc(std::size_t, std::size_t);
void* __libc_realloc(void*, std::size_t);
void* __libc_memalign(std::size_t, std::size_t);
void __libc_free(void*);
}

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

#endif
