// The call stack of one counted allocation, written to stderr while tracing is on; shared by
// both counters behind HeapCount.h.
#pragma once

namespace eng::test::detail {

// Called on every counted allocation; writes nothing unless tracing is on, and nothing for an
// allocation made while a stack is being written (backtrace itself may allocate).
void TraceAllocation();

}  // namespace eng::test::detail
