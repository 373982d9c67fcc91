// The engine's own rounding gives what the C library's does, halves and the edges of float
// precision included; the rotation helpers face, and turn by, what they are asked to.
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

TEST(Rotation, LookRotationFacesTheDirection) {
    struct Case {
        Vec3 dir;
    } cases[] = {{{1, 0, 0}}, {{0, 0, -1}}, {{0, 1, 0}}, {{1, 1, 1}}};
    for (const Case& c : cases) {
        Vec3 f = LookRotation(c.dir) * Vec3(0, 0, 1);
        EXPECT_NEAR(glm::dot(f, glm::normalize(c.dir)), 1.0f, 1e-4f);
    }
    EXPECT_EQ(LookRotation(Vec3(0.0f)), IdentityQuat());
}

TEST(Rotation, RotateTowardsStepsByAtMostTheAngle) {
    Quat from = IdentityQuat();
    Quat to = EulerDegrees(0, 90, 0);
    Quat half = RotateTowards(from, to, 45.0f);
    EXPECT_NEAR(AngleDegrees(from, half), 45.0f, 0.05f);
    EXPECT_NEAR(AngleDegrees(RotateTowards(from, to, 180.0f), to), 0.0f, 0.05f);
    Vec3 e = ToEulerDegrees(EulerDegrees(10, 20, 30));
    EXPECT_NEAR(e.x, 10.0f, 0.01f);
    EXPECT_NEAR(e.y, 20.0f, 0.01f);
    EXPECT_NEAR(e.z, 30.0f, 0.01f);
}

}  // namespace
}  // namespace eng
