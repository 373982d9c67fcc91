// Touch phases and the primary pointer from a scripted drag.
#include <gtest/gtest.h>

#include "tests/support/TestWorld.h"

namespace eng::test {
namespace {

TEST(Input, ScriptedDragGoesThroughItsPhases) {
    TestWorld world;
    world.Spawn("x");
    TouchTracker& touch = world.touches();
    const InputState& in = world.engine().Input();

    // Each report goes to the tracker before a tick, and the tick turns it into the phase read
    // afterwards; in is a reference, so it shows the new frame without being fetched again.
    touch.Press(0, {100, 100});
    world.Tick();
    ASSERT_EQ(in.touchCount, 1);
    EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Began);
    EXPECT_TRUE(in.pointerDown);
    EXPECT_TRUE(in.pointerHeld);

    touch.MoveTo(0, {130, 90});
    world.Tick();
    EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(in.GetTouch(0).deltaPosition, Vec2(30, -10));
    EXPECT_FALSE(in.pointerDown);

    // With no new report the finger is still down, so the last move's delta must not be repeated.
    world.Tick();
    EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Stationary);
    EXPECT_EQ(in.GetTouch(0).deltaPosition, Vec2(0, 0));

    touch.Release(0, {130, 90});
    // The ended touch still counts for this one frame and is gone at the next tick.
    world.Tick();
    EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_TRUE(in.pointerUp);
    EXPECT_FALSE(in.pointerHeld);

    world.Tick();
    EXPECT_EQ(in.touchCount, 0);
    EXPECT_FALSE(in.pointerUp);
}

TEST(Input, ATapBetweenTwoFramesIsNotLost) {
    TestWorld world;
    world.Spawn("x");
    world.touches().Press(0, {10, 10});
    // Both reports reach the same tick. The press shows in that frame and the release is held for
    // the next, so code that looks once a frame sees both.
    world.touches().Release(0, {10, 10});
    world.Tick();
    EXPECT_TRUE(world.engine().Input().pointerDown);
    EXPECT_FALSE(world.engine().Input().pointerUp);
    world.Tick();
    EXPECT_TRUE(world.engine().Input().pointerUp);
}

TEST(Input, SecondFingerCountsButThePointerFollowsTheFirst) {
    TestWorld world;
    world.Spawn("x");
    world.touches().Press(0, {10, 10});
    world.Tick();
    // Pressed one frame later, when the first finger already holds the pointer.
    world.touches().Press(1, {500, 500});
    world.Tick();
    EXPECT_EQ(world.engine().Input().touchCount, 2);
    EXPECT_EQ(world.engine().Input().pointerPosition, Vec2(10, 10));
}

}  // namespace
}  // namespace eng::test
