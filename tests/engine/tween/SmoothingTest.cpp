// Critically damped following settles without overshoot and within its speed.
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

}  // namespace
}  // namespace eng
