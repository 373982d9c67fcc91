// The swerve steering: the first frame of a drag does not jump, release zeroes the movement,
// clamping and the turn back to straight.
#include <gtest/gtest.h>

#include "engine/frame/Engine.h"
#include "engine/physics/CharacterMover.h"
#include "game/runner/SwerveInput.h"
#include "tests/support/TestWorld.h"

namespace game::test {
namespace {

// Drives a SwerveInput through a real engine with scripted touches and checks what it does to the
// finger reading and to the object. The constructor loads a scene holding one object, adds a
// CharacterMover only when it does not follow a path, and runs one frame, so each test starts
// after the first tick. A test then sets a touch, ticks, and reads the result; a touch change
// shows only after the next tick. Both pointers refer to objects inside world, so they are of use
// only while it lives.
struct SwerveWorld {
    explicit SwerveWorld(bool pathFollower) {
        world.LoadScene([&](eng::Engine& e, eng::Scene&) {
            eng::SceneObject& o = e.CreateObject("Runner");
            if (!pathFollower) o.AddComponent<eng::CharacterMover>();
            swerve = &o.AddComponent<SwerveInput>();
            swerve->isPathFollower = pathFollower;
            swerve->speedInXAxis = 1.0f;
            object = &o;
        });
        world.Tick();
    }
    eng::test::TestWorld world;
    SwerveInput* swerve = nullptr;
    eng::SceneObject* object = nullptr;
};

TEST(SwerveInput, FirstFrameOfADragKeepsTheMovementFromBefore) {
    SwerveWorld w(true);
    w.world.touches().Press(1, eng::Vec2(100, 500));
    w.world.Tick();
    EXPECT_FLOAT_EQ(w.swerve->moveInX, 0.0f);
    EXPECT_FLOAT_EQ(w.swerve->lastFrameFingerPositionX, 100.0f);
    w.world.touches().MoveTo(1, eng::Vec2(130, 500));
    w.world.Tick();
    // The finger went from 100 to 130 in one frame, and with speedInXAxis at 1 the swerve amount
    // is the same 30.
    EXPECT_FLOAT_EQ(w.swerve->moveInX, 30.0f);
    EXPECT_FLOAT_EQ(w.swerve->SwerveAmount(), 30.0f);
    w.world.Tick();   // held still
    EXPECT_FLOAT_EQ(w.swerve->moveInX, 0.0f);
    // Moves again before the release, because the held frame had already brought moveInX to 0.
    w.world.touches().MoveTo(1, eng::Vec2(150, 500));
    w.world.Tick();
    w.world.touches().Release(1);
    w.world.Tick();
    EXPECT_FLOAT_EQ(w.swerve->moveInX, 0.0f);
    // A new press far away does not jump either.
    w.world.touches().Press(1, eng::Vec2(900, 500));
    w.world.Tick();
    EXPECT_FLOAT_EQ(w.swerve->moveInX, 0.0f);
}

TEST(SwerveInput, ClampsTheSidewaysCoordinateInBothModes) {
    for (bool pathFollower : {false, true}) {
        SwerveWorld w(pathFollower);
        w.swerve->isClampX = true;
        w.swerve->clampingBoundaryInX = 1.5f;
        w.swerve->speedInXAxis = 50.0f;
        w.world.touches().Press(1, eng::Vec2(100, 500));
        w.world.Tick();
        for (int i = 0; i < 30; ++i) {
            // Thirty steps of 20 take the finger from 100 to 700; at speed 50 that pushes far past
            // the 1.5 boundary.
            w.world.touches().MoveTo(1, eng::Vec2(100.0f + 20.0f * static_cast<float>(i + 1), 500));
            w.world.Tick();
        }
        // A path follower swerves along its local y, the other mode along world x.
        const float sideways = pathFollower ? w.object->LocalPosition().y : w.object->Position().x;
        EXPECT_NEAR(sideways, 1.5f, 1e-4) << pathFollower;
    }
}

TEST(SwerveInput, TurnsTowardTheFingerAndBackWhenStill) {
    SwerveWorld w(false);
    w.swerve->isRotate = true;
    w.world.touches().Press(1, eng::Vec2(100, 500));
    w.world.Tick();
    for (int i = 0; i < 10; ++i) {
        w.world.touches().MoveTo(1, eng::Vec2(100.0f + 10.0f * static_cast<float>(i + 1), 500));
        w.world.Tick();
    }
    EXPECT_GT(w.object->Forward().x, 0.1f);
    w.world.RunFor(3.0f);   // held still: movement exactly 0 turns it back
    EXPECT_NEAR(w.object->Forward().z, 1.0f, 1e-3);
}

}  // namespace
}  // namespace game::test
