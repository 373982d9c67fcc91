// The character mover: walking into a wall slides along it, gravity lands it on the floor
// and it reports ground; it takes part in trigger contacts with static zones.
#include <gtest/gtest.h>

#include "tests/engine/physics/PhysicsKit.h"

namespace eng::test {
namespace {

struct Room {
    TestWorld w;
    SceneObject* player = nullptr;
    CharacterMover* mover = nullptr;

    Room() {
        w.EnablePhysics();
        SceneObject& floor = Place(w, "Floor", Vec3(0, -0.5f, 0));
        AddBox(floor, Vec3(40, 1, 40));
        SceneObject& wall = Place(w, "Wall", Vec3(3.5f, 1, 0));   // its face at x = 3
        AddBox(wall, Vec3(1, 4, 40));
        player = &Place(w, "Player", Vec3(0, 1.5f, 0));
        mover = &player->AddComponent<CharacterMover>();
        mover->SetRadius(0.5f);
        mover->SetHeight(2.0f);
        mover->SetCenter(Vec3(0, 1, 0));   // the capsule stands on the object's origin
        StepOnce(w);
    }
};

TEST(Mover, FallsToTheFloorAndReportsGround) {
    Room r;
    EXPECT_FALSE(r.mover->IsGrounded());
    float vy = 0.0f;
    for (int i = 0; i < 60; ++i) {
        vy = r.mover->IsGrounded() ? -1.0f : vy - 9.81f * Step;
        r.mover->Move(Vec3(0, vy * Step, 0));
        StepOnce(r.w);
    }
    EXPECT_TRUE(r.mover->IsGrounded());
    EXPECT_NEAR(r.player->Position().y, 0.0f, 0.05f);
    EXPECT_GE(r.player->Position().y, 0.0f) << "never sunk into the floor";
}

TEST(Mover, SlidesAlongAWallItWalksInto) {
    Room r;
    r.mover->Move(Vec3(0, -2, 0));
    ASSERT_TRUE(r.mover->IsGrounded());
    // Walk at 45 degrees into the wall (which runs along z at x = 3): x stops, z goes on.
    for (int i = 0; i < 100; ++i) {
        r.mover->Move(Vec3(0.1f, -0.02f, 0.1f));
        StepOnce(r.w);
    }
    const Vec3 p = r.player->Position();
    EXPECT_NEAR(p.x, 3.0f - 0.5f, 0.05f) << "stopped by the wall, a radius away";
    EXPECT_LE(p.x, 2.5f + 1e-3f);
    EXPECT_GT(p.z, 9.0f) << "slid along it";
    EXPECT_TRUE(r.mover->IsGrounded());
    EXPECT_TRUE(Any(r.mover->LastFlags() & CollisionFlags::Sides));
}

TEST(Mover, WalksFlatAndStaysGroundedWithNoDownwardMove) {
    Room r;
    r.mover->Move(Vec3(0, -2, 0));
    for (int i = 0; i < 10; ++i) r.mover->Move(Vec3(0.1f, 0, 0));
    EXPECT_TRUE(r.mover->IsGrounded()) << "the skin-deep probe under the capsule finds the floor";
    EXPECT_NEAR(r.player->Position().x, 1.0f, 1e-4f);
}

TEST(Mover, IgnoresItsOwnCollidersAndHeightCanBeSetDirectly) {
    Room r;
    AddBox(*r.player, Vec3(1.0f, 2.0f, 1.0f));   // a solid box on the player itself
    r.mover->Move(Vec3(1, 0, 0));
    EXPECT_NEAR(r.player->Position().x, 1.0f, 1e-4f);
    r.player->SetPosition(Vec3(1, 3.2f, 0));   // the idle walk pins the height
    r.mover->Move(Vec3(0.5f, 0, 0));
    EXPECT_NEAR(r.player->Position().y, 3.2f, 1e-4f);
    EXPECT_FALSE(r.mover->IsGrounded());
}

TEST(Mover, EntersStaysInAndLeavesAStaticPayZone) {
    Room r;
    SceneObject& zone = Place(r.w, "PayZone", Vec3(2, 0.1f, 0));
    AddBox(zone, Vec3(1.5f, 0.2f, 1.5f), true);
    auto& zoneLog = zone.AddComponent<TriggerLog>();
    auto& playerLog = r.player->AddComponent<TriggerLog>();
    r.mover->Move(Vec3(0, -2, 0));
    for (int i = 0; i < 40; ++i) {
        r.mover->Move(Vec3(0.1f, 0, 0));
        StepOnce(r.w);
    }
    // The capsule (radius 0.5) touches the zone (x 1.25 to 2.75) while x is within 0.75 to 3.25,
    // but the wall stops it at 2.5: it enters and stays.
    EXPECT_EQ(zoneLog.enters, 1);
    EXPECT_GT(zoneLog.stays, 10);
    EXPECT_EQ(zoneLog.leaves, 0);
    EXPECT_EQ(zoneLog.heard.front().otherCollider, nullptr) << "a mover is no collider";
    EXPECT_EQ(playerLog.enters, 1);
    for (int i = 0; i < 30; ++i) {
        r.mover->Move(Vec3(-0.1f, 0, 0));
        StepOnce(r.w);
    }
    EXPECT_EQ(zoneLog.leaves, 1);
    EXPECT_EQ(playerLog.leaves, 1);
}

TEST(Mover, WithoutAWorldItJustMoves) {
    TestWorld w;
    SceneObject& o = Place(w, "Player", Vec3(0.0f));
    auto& m = o.AddComponent<CharacterMover>();
    m.Move(Vec3(1, 2, 3));
    EXPECT_EQ(o.Position(), Vec3(1, 2, 3));
    EXPECT_FALSE(m.IsGrounded());
}

}  // namespace
}  // namespace eng::test
