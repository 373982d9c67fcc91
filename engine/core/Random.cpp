// PCG32 with an unbiased bounded draw (Lemire's method).
#include "engine/core/Random.h"

namespace eng {

// Steps a 64-bit state by a fixed multiply and add, and scrambles the value from before each step
// into a 32-bit draw. Every ranged draw is mapped from NextU32, so the same seed gives the same
// results only if the calls also come in the same order and number.
void Random::Seed(uint64_t seed) {
    seed_ = seed;
    state_ = 0;
    NextU32();
    state_ += seed + 0x853c49e6748fea9bULL;
    NextU32();
}

uint32_t Random::NextU32() {
    uint64_t old = state_;
    state_ = old * 6364136223846793005ULL + 1442695040888963407ULL;
    uint32_t xorshifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
    uint32_t rot = static_cast<uint32_t>(old >> 59u);
    return (xorshifted >> rot) | (xorshifted << ((-rot) & 31u));
}

int32_t Random::RangeInclusive(int32_t minInclusive, int32_t maxInclusive) {
    if (maxInclusive <= minInclusive) return minInclusive;
    // Subtracted in 64 bits, where max - min cannot overflow; the full range wraps to a span of 0.
    uint32_t span = static_cast<uint32_t>(static_cast<int64_t>(maxInclusive) - minInclusive) + 1u;
    if (span == 0) return static_cast<int32_t>(NextU32());   // the whole 32-bit range
    uint64_t m = static_cast<uint64_t>(NextU32()) * span;
    uint32_t low = static_cast<uint32_t>(m);
    // Redraws the few values that would favour some results: for a span of 6 the threshold is 4.
    if (low < span) {
        uint32_t threshold = -span % span;
        while (low < threshold) {
            m = static_cast<uint64_t>(NextU32()) * span;
            low = static_cast<uint32_t>(m);
        }
    }
    return static_cast<int32_t>(static_cast<int64_t>(minInclusive) + static_cast<int64_t>(m >> 32));
}

int32_t Random::Range(int32_t minInclusive, int32_t maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    return RangeInclusive(minInclusive, maxExclusive - 1);
}

float Random::Value01() { return static_cast<float>(NextU32() >> 8) * (1.0f / 16777215.0f); }

float Random::Range(float min, float max) { return min + (max - min) * Value01(); }

}  // namespace eng
