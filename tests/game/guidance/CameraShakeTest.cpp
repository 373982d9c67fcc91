// The camera shake: a linear fall of the rig's noise amplitude to exactly 0.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/MotionPreference.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraRig.h"
#include "game/guidance/CameraShake.h"
#include "tests/support/TestWorld.h"

namespace game {
namespace {

// No test hands the shake its rig: after one frame the component must have filled virtualCamera by
// itself.
class Shake : public ::testing::Test {
protected:
    void SetUp() override {
        world.LoadScene([](eng::Engine& e, eng::Scene&) {
            eng::SceneObject& o = e.CreateObject("RunnerCamera");
            o.AddComponent<eng::Camera>();
            o.AddComponent<eng::CameraRig>();
            o.AddComponent<CameraShake>();
        });
        world.Tick();
        shake = CameraShake::Instance.Get();
        ASSERT_NE(shake, nullptr);
        rig = shake->virtualCamera.Get();
        ASSERT_NE(rig, nullptr);
    }
    // Each value is read after its frame, so gains[i] is the gain i + 1 frames after the shake
    // began; the value set by the call itself is not in the list.
    std::vector<float> Gains(int frames) {
        std::vector<float> gains;
        for (int i = 0; i < frames; ++i) {
            world.Tick();
            gains.push_back(rig->noise.amplitudeGain);
        }
        return gains;
    }

    eng::test::TestWorld world;
    CameraShake* shake = nullptr;
    eng::CameraRig* rig = nullptr;
};

TEST_F(Shake, ABombsShakeFallsLinearlyToExactlyZeroAndStays) {
    shake->ShakeCamera(5.0f, 0.1f);
    EXPECT_EQ(rig->noise.amplitudeGain, 5.0f);
    const std::vector<float> gains = Gains(12);
    std::size_t zeroAt = 0;
    while (zeroAt < gains.size() && gains[zeroAt] != 0.0f) ++zeroAt;
    // 0.1 s is six frames of 1/60 s, so the first zero belongs at index 5. Rounding in the timer
    // may leave a sliver above 0 there and move the zero to index 6; the 0.01 tolerance below
    // admits it.
    ASSERT_TRUE(zeroAt == 5 || zeroAt == 6) << "reached 0 on frame " << zeroAt + 1;
    for (std::size_t i = 0; i < zeroAt; ++i) {
        EXPECT_GT(gains[i], 0.0f);
        EXPECT_NEAR(gains[i], 5.0f * (1.0f - static_cast<float>(i + 1) / 6.0f), 0.01f) << "frame " << i + 1;
        if (i > 0) {
            EXPECT_LT(gains[i], gains[i - 1]);
        }
    }
    for (std::size_t i = zeroAt; i < gains.size(); ++i) EXPECT_EQ(gains[i], 0.0f) << "frame " << i + 1;
}

// A player who asked the system for less motion still feels a bomb, at a quarter of the shake.
TEST_F(Shake, ReducedMotionSoftensTheShakeAndItStillFallsToZero) {
    eng::SetReducedMotion(true);
    shake->ShakeCamera(5.0f, 0.1f);
    // The setting outlives the test's world, so it is put back before any check. The gain stays
    // reduced because the share was taken when ShakeCamera ran.
    eng::SetReducedMotion(false);
    EXPECT_FLOAT_EQ(rig->noise.amplitudeGain, 5.0f * CameraShake::ReducedMotionShare);
    const std::vector<float> gains = Gains(12);
    EXPECT_LT(gains[0], 5.0f * CameraShake::ReducedMotionShare);
    EXPECT_EQ(gains.back(), 0.0f);
    shake->ShakeCamera(5.0f, 0.1f);
    EXPECT_EQ(rig->noise.amplitudeGain, 5.0f) << "the setting turned off gives the whole shake again";
}

TEST_F(Shake, ASecondShakeRestartsFromItsOwnIntensity) {
    shake->ShakeCamera(5.0f, 0.1f);
    Gains(3);
    // Three of six frames leave about 2.5 of the first shake, more than the new 2.0, so the check
    // shows that a weaker shake replaces a stronger one instead of adding to it or losing to it.
    shake->ShakeCamera(2.0f, 0.2f);
    EXPECT_EQ(rig->noise.amplitudeGain, 2.0f);
    EXPECT_FLOAT_EQ(shake->shakeTimer, 0.2f);
    const std::vector<float> gains = Gains(20);
    EXPECT_NEAR(gains[0], 2.0f * (1.0f - 1.0f / 12.0f), 0.01f);
    EXPECT_EQ(gains.back(), 0.0f);
}

TEST_F(Shake, AShakeWithoutLengthLeavesTheCameraStill) {
    // A fall over 0 s has no slope to compute, so the gain must be 0 at once, not 5 until the next
    // frame.
    shake->ShakeCamera(5.0f, 0.0f);
    EXPECT_EQ(rig->noise.amplitudeGain, 0.0f);
    Gains(3);
    EXPECT_EQ(rig->noise.amplitudeGain, 0.0f);
}

TEST_F(Shake, InstanceIsEmptyOnceItsObjectIsDestroyed) {
    // From here on the fixture's raw shake and rig pointers must not be used.
    world.engine().Destroy(shake->Owner());
    world.Tick();
    EXPECT_FALSE(CameraShake::Instance);
}

}  // namespace
}  // namespace game
