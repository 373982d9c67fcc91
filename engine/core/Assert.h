// The engine's check for programmer errors (a broken invariant, never bad content or input):
// in debug builds a failed PF_ASSERT writes one line to the log naming the condition and where
// it failed, then aborts; in release builds it costs nothing and the condition is not evaluated.
#pragma once

namespace eng {

// Logs "assertion failed at file:line: condition (message)" and aborts.
[[noreturn]] void AssertFailed(const char* condition, const char* message, const char* file, int line);

}  // namespace eng

#ifdef NDEBUG
#define PF_ASSERT(condition, message) ((void)sizeof(!(condition)))
#else
#define PF_ASSERT(condition, message) \
    ((condition) ? (void)0 : ::eng::AssertFailed(#condition, message, __FILE__, __LINE__))
#endif
