// The allocation tracer behind HeapCount.h's TraceAllocations.
#include "tests/support/HeapTrace.h"

#include <atomic>

#include <execinfo.h>
#include <unistd.h>

#include "tests/support/HeapCount.h"

namespace {
std::atomic<bool> tracing{false};
thread_local bool writing = false;

void Write(const char* text, std::size_t n) {
    if (::write(STDERR_FILENO, text, n) < 0) tracing.store(false);
}
}  // namespace

namespace eng::test {

void TraceAllocations(bool on) {
    if (on) {
        // The first backtrace loads the unwinder, which allocates: done here, before tracing.
        void* frames[4];
        writing = true;
        backtrace(frames, 4);
        writing = false;
    }
    tracing.store(on);
}

namespace detail {

void TraceAllocation() {
    if (!tracing.load(std::memory_order_relaxed) || writing) return;
    writing = true;
    void* frames[32];
    const int n = backtrace(frames, 32);
    static const char head[] = "allocation:\n";
    Write(head, sizeof head - 1);
    // The first two frames are this function and the counter.
    if (n > 2) backtrace_symbols_fd(frames + 2, n - 2, STDERR_FILENO);
    writing = false;
}

}  // namespace detail
}  // namespace eng::test
