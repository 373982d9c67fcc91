// Counts heap allocations made while counting is on (this test binary replaces operator new).
#pragma once

namespace eng::test {
void StartCountingAllocations();
// Stops counting; the allocations made since the start.
long StopCountingAllocations();
}  // namespace eng::test
