// The game's one seeded random source. Its own generator and mapping, so that the same seed
// gives the same numbers on every platform and compiler.
#pragma once

#include <cstdint>

namespace eng {

class Random {
public:
    explicit Random(uint64_t seed = 1) { Seed(seed); }
    void Seed(uint64_t seed);
    uint64_t Seed() const { return seed_; }
    uint32_t NextU32();
    // A whole number in [minInclusive, maxInclusive]; min when max < min.
    int32_t RangeInclusive(int32_t minInclusive, int32_t maxInclusive);
    // A whole number in [minInclusive, maxExclusive); min when the range is empty.
    int32_t Range(int32_t minInclusive, int32_t maxExclusive);
    // A float in [min, max].
    float Range(float min, float max);
    float Value01();

private:
    uint64_t state_ = 0;
    uint64_t seed_ = 0;
};

}  // namespace eng
