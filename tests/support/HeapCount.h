// How many heap allocations the process has made so far, for benchmarks and tests that check
// a steady frame allocates nothing. Link one of the two counters into the binary:
//   pf_count_new     counts calls of operator new (the program's own containers and objects)
//   pf_count_malloc  counts every malloc of the process (libraries' own memory too)
// Read it before and after the work and take the difference.
#pragma once

#include <cstdint>

namespace eng::test {

uint64_t HeapAllocations();

// While on, each counted allocation also writes its call stack to stderr (glibc's backtrace:
// the binary or library with the offset, for addr2line), to find where a steady frame still
// allocates. Off by default.
void TraceAllocations(bool on);

}  // namespace eng::test
