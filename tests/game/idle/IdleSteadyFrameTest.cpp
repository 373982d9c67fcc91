// A steady idle frame allocates nothing: walking, standing in a zone that is paid in
// instalments, and carrying a swaying stack of balls (the copies are made before counting).
#include <gtest/gtest.h>

#include "tests/game/idle/IdleScene.h"
#include "tests/support/HeapCount.h"

namespace game::test {
namespace {

TEST(IdleSteadyFrame, WalkingPayingAndCarryingAllocateNothing) {
    IdleWorld w({.zones = {{ZoneKind::Part, "Part", Vec3(0.0f, 0.0f, 6.0f), 200000.0f},
                           {ZoneKind::Upgrade, "Speed", Vec3(0.0f, 0.0f, -6.0f), 100.0f}},
                 .shelfBalls = 6,
                 .shelfAt = Vec3(0.0f, 0.0f, 12.0f)});
    w.SetBank(1000000.0f);
    w.Start();
    w.PlaceAt(w.ShelfStand());
    w.world.RunFor(2.5f);
    ASSERT_EQ(w.character->stackingBallList.size(), 6u);
    // Warm up every path once: walking, turning about, the part zone's instalments.
    w.Steer({1.0f, 0.0f});
    w.world.RunFor(0.5f);
    w.Steer({-1.0f, 0.0f});
    w.world.RunFor(0.5f);
    w.Release();
    w.PlaceAt(Vec3(0.0f, 0.0f, 6.0f));
    w.world.RunFor(0.5f);
    const float bankBefore = w.Bank();

    const uint64_t before = eng::test::HeapAllocations();
    w.world.RunFor(1.0f);                 // paying instalments
    w.Steer({0.7f, 0.7f});
    w.world.RunFor(1.0f);                 // walking with the stack
    w.Steer({-0.7f, -0.7f});
    w.world.RunFor(1.0f);
    w.Release();
    w.world.RunFor(0.5f);                 // the stack settles
    EXPECT_EQ(eng::test::HeapAllocations() - before, 0u);
    EXPECT_LT(w.Bank(), bankBefore) << "the instalments were paid while counting";
}

}  // namespace
}  // namespace game::test
