// The failure path of PF_ASSERT: one line on stderr and in the log, then abort.
#include "engine/core/Assert.h"

#include <cstdio>
#include <cstdlib>

#include "engine/core/Log.h"

namespace eng {

void AssertFailed(const char* condition, const char* message, const char* file, int line) {
    // Straight to stderr as well: the log may not echo, and this line must be seen.
    std::fprintf(stderr, "assertion failed at %s:%d: %s (%s)\n", file, line, condition, message);
    Log::Line("assertion failed at %s:%d: %s (%s)", file, line, condition, message);
    Log::Flush();
    std::abort();
}

}  // namespace eng
