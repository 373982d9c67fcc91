// Critically damped following and rotation helpers.
#include <gtest/gtest.h>

#include "engine/tween/Smoothing.h"

namespace eng {
namespace {

// Runs the smoothing helpers on plain values, with no engine world. The damping test steps them in
// a loop and carries the velocity along, while the rotation tests check single calls.
TEST(Smoothing, SmoothDampSettlesWithoutOvershootAndRespectsMaxSpeed) {
    float x = 0.0f, v = 0.0f, peak = 0.0f;
    for (int i = 0; i < 120; ++i) {
        // v carries the speed from one step to the next, so each followed value needs a velocity
        // variable of its own.
        x = SmoothDamp(x, 10.0f, v, 0.2f, 1.0f / 60.0f);
        peak = std::max(peak, x);
    }
    EXPECT_NEAR(x, 10.0f, 0.01f);
    EXPECT_LE(peak, 10.0f);
    float y = 0.0f, w = 0.0f;
    y = SmoothDamp(y, 100.0f, w, 0.1f, 0.1f, 5.0f);
    EXPECT_LE(y, 0.5f + 1e-4f);   // at most maxSpeed * dt
    Vec3 p(0.0f), pv(0.0f);
    for (int i = 0; i < 120; ++i) p = SmoothDamp(p, Vec3(3, 4, 0), pv, 0.2f, 1.0f / 60.0f);
    EXPECT_NEAR(glm::length(p - Vec3(3, 4, 0)), 0.0f, 0.01f);
}

TEST(Smoothing, LookRotationFacesTheDirection) {
    struct Case {
        Vec3 dir;
    } cases[] = {{{1, 0, 0}}, {{0, 0, -1}}, {{0, 1, 0}}, {{1, 1, 1}}};
    for (const Case& c : cases) {
        // The rotation has to turn local +Z onto the direction; a dot product of 1 between unit
        // vectors means they coincide.
        Vec3 f = LookRotation(c.dir) * Vec3(0, 0, 1);
        EXPECT_NEAR(glm::dot(f, glm::normalize(c.dir)), 1.0f, 1e-4f);
    }
    // A zero vector has no direction to face, so the identity is expected.
    EXPECT_EQ(LookRotation(Vec3(0.0f)), IdentityQuat());
}

TEST(Smoothing, RotateTowardsStepsByAtMostTheAngle) {
    Quat from = IdentityQuat();
    Quat to = EulerDegrees(0, 90, 0);
    Quat half = RotateTowards(from, to, 45.0f);
    EXPECT_NEAR(AngleDegrees(from, half), 45.0f, 0.05f);
    // The 180 degree limit exceeds the 90 degrees between the two, so the step has to stop at the
    // target.
    EXPECT_NEAR(AngleDegrees(RotateTowards(from, to, 180.0f), to), 0.0f, 0.05f);
    Vec3 e = ToEulerDegrees(EulerDegrees(10, 20, 30));
    EXPECT_NEAR(e.x, 10.0f, 0.01f);
    EXPECT_NEAR(e.y, 20.0f, 0.01f);
    EXPECT_NEAR(e.z, 30.0f, 0.01f);
}

}  // namespace
}  // namespace eng
