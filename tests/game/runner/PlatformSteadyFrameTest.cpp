// Once the scene has warmed up, frames in which the chain grows by pickups and sways after the
// lead allocate nothing (the pickups, the lag renumbering, the waves and the throws included).
#include <gtest/gtest.h>

#include <cmath>

#include "tests/game/runner/PlatformScene.h"
#include "tests/support/HeapCount.h"

namespace game::test {
namespace {

TEST(PlatformSteadyFrame, GrowingAndSwayingAllocatesNothing) {
    PlatformWorld w;
    // Loose platforms laid out before the measured frames, each where the tail will touch it.
    std::vector<eng::SceneObject*> laid;
    for (int i = 0; i < 12; ++i) laid.push_back(&w.Loose(eng::Vec3(30.0f + 2.0f * static_cast<float>(i), 0.0f, 0.0f)));
    w.Grow(3);   // warm-up: pickups, waves, a throw and its landing
    w.ManagerAt(3).ThrowPlatforms();
    w.world.RunFor(1.0f);

    const uint64_t before = eng::test::HeapAllocations();
    float clock = 0.0f;
    for (std::size_t i = 0; i < laid.size(); ++i) {
        const eng::SceneObject& tail = w.Element(w.Length() - 1);
        laid[i]->SetPosition(tail.Position() + eng::Vec3(0.0f, 0.0f, -0.75f));
        for (int f = 0; f < 20; ++f) {
            clock += eng::test::TestWorld::FrameTime;
            w.root->SetPosition(eng::Vec3(2.5f * std::sin(clock * 3.0f), 0.0f, 0.0f));   // the sway
            w.world.Tick();
        }
    }
    w.ManagerAt(w.Length() - 2).ThrowPlatforms();
    for (int f = 0; f < 60; ++f) {
        clock += eng::test::TestWorld::FrameTime;
        w.root->SetPosition(eng::Vec3(2.5f * std::sin(clock * 3.0f), 0.0f, 0.0f));
        w.world.Tick();
    }
    const uint64_t allocations = eng::test::HeapAllocations() - before;
    EXPECT_GE(w.Length(), 1u + laid.size());
    EXPECT_EQ(allocations, 0u);
}

}  // namespace
}  // namespace game::test
