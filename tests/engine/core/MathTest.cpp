// The engine's own rounding gives what the C library's does, halves and the edges of float
// precision included.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/core/Math.h"

namespace eng {
namespace {

TEST(RoundToInt, GivesWhatLroundGives) {
    const float below = std::nextafter(0.5f, 0.0f), above = std::nextafter(0.5f, 1.0f);
    const float cases[] = {0.0f,    -0.0f,    0.5f,     -0.5f,    1.5f,     2.5f,     -2.5f,   below,
                           -below,  above,    -above,   1e-30f,   -1e-30f,  254.5f,   32766.5f, -32767.0f,
                           8388607.5f, 8388609.0f, std::nextafter(1.5f, 0.0f), std::numeric_limits<float>::denorm_min()};
    for (float x : cases) EXPECT_EQ(RoundToInt(x), std::lround(x)) << x;
    // A sweep across the sound output's range, off the half steps as well as on them.
    for (int i = -40000; i <= 40000; ++i) {
        const float x = static_cast<float>(i) * 0.8191f;
        ASSERT_EQ(RoundToInt(x), std::lround(x)) << x;
    }
}

}  // namespace
}  // namespace eng
