// The seeded random source: repeatable, and within its bounds.
#include <gtest/gtest.h>

#include <set>

#include "engine/core/Random.h"

namespace eng {
namespace {

// Draws from generators with fixed seeds, so each run of the tests sees the same numbers. It
// compares whole sequences first and then the limits of the range functions.
TEST(Random, SameSeedSameNumbers) {
    Random a(42), b(42), c(43);
    bool differs = false;
    for (int i = 0; i < 100; ++i) {
        uint32_t x = a.NextU32();
        EXPECT_EQ(x, b.NextU32());
        // Two seeds may agree on a single number, so one difference anywhere is enough.
        differs |= x != c.NextU32();
    }
    EXPECT_TRUE(differs);
}

TEST(Random, InclusiveRangesHitBothEndsAndNothingElse) {
    Random r(7);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        int v = r.RangeInclusive(10, 14);
        ASSERT_GE(v, 10);
        ASSERT_LE(v, 14);
        seen.insert(v);
    }
    EXPECT_EQ(seen.size(), 5u);
    EXPECT_EQ(r.RangeInclusive(3, 3), 3);
    // With the bounds reversed, the first one is returned.
    EXPECT_EQ(r.RangeInclusive(5, 2), 5);
    for (int i = 0; i < 100; ++i) {
        // Unlike RangeInclusive, the integer Range leaves out its upper bound.
        int v = r.Range(0, 3);
        ASSERT_TRUE(v >= 0 && v < 3);
        float f = r.Range(-1.0f, 1.0f);
        ASSERT_TRUE(f >= -1.0f && f <= 1.0f);
    }
}

}  // namespace
}  // namespace eng
