// Tweens: timing, easing, loops, completion, and ending with their target.
#include <gtest/gtest.h>

#include "tests/support/TestWorld.h"

namespace eng::test {
namespace {

// Runs tweens in a simulated world: a test starts them through the world's tween system, advances
// time, then reads the target's transform. Completion callbacks add to local counters, so a
// missing or repeated call shows up. Each test gets a fresh fixture, and world is declared first
// because both references are initialised from it.
struct TweenTest : ::testing::Test {
    TestWorld world;
    SceneObject& target = world.Spawn("T");
    TweenSystem& tweens = world.engine().Tweens();
};

TEST_F(TweenTest, MoveReachesItsEndOnTimeAndCompletesOnce) {
    int completed = 0;
    tweens.Move(target, {10, 0, 0}, 0.5f).SetEase(Ease::Linear).OnComplete([&] { ++completed; });
    world.RunFor(0.25f);
    EXPECT_NEAR(target.Position().x, 5.0f, 0.2f);
    EXPECT_EQ(completed, 0);
    // 0.25 + 0.26 gives 0.51 seconds, just past the 0.5 second end; the later half second would
    // expose a second completion.
    world.RunFor(0.26f);
    EXPECT_FLOAT_EQ(target.Position().x, 10.0f);
    EXPECT_EQ(completed, 1);
    world.RunFor(0.5f);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(tweens.ActiveCount(), 0u);
}

TEST_F(TweenTest, DefaultEaseIsOutQuad) {
    tweens.MoveAxis(target, 1, 1.0f, 1.0f);
    world.RunFor(0.5f);
    // Out-quad is 1 - (1 - t)^2, so t = 0.5 gives 1 - 0.25 = 0.75.
    EXPECT_NEAR(target.Position().y, 0.75f, 0.02f);   // out-quad at half time
}

TEST_F(TweenTest, MirroredLoopsComeBack) {
    struct Case {
        int loops;
        float endScale;
    } cases[] = {{2, 1.0f}, {3, 2.0f}, {1, 2.0f}};
    for (const Case& c : cases) {
        // The cases share one target, so its scale goes back to 1 first. A loop is one 0.1 second
        // leg: two legs go 1 to 2 to 1, three end at 2.
        target.SetLocalScale(Vec3(1.0f));
        int completed = 0;
        tweens.Scale(target, 2.0f, 0.1f).SetLoops(c.loops, LoopType::Yoyo).OnComplete([&] { ++completed; });
        world.RunFor(0.1f * static_cast<float>(c.loops) + 0.05f);
        EXPECT_FLOAT_EQ(target.LocalScale().x, c.endScale) << c.loops;
        EXPECT_EQ(completed, 1) << c.loops;
    }
}

TEST_F(TweenTest, JumpArcsAndLands) {
    target.SetPosition({0, 0, 0});
    float highest = 0.0f;
    tweens.Jump(target, {4, 0, 0}, 2.0f, 1, 1.0f).SetEase(Ease::Linear);
    for (int i = 0; i < 70; ++i) {
        world.Tick();
        highest = std::max(highest, target.Position().y);
    }
    EXPECT_NEAR(highest, 2.0f, 0.05f);
    EXPECT_FLOAT_EQ(target.Position().x, 4.0f);
    EXPECT_FLOAT_EQ(target.Position().y, 0.0f);
}

TEST_F(TweenTest, ATweenEndsWithItsTarget) {
    int completed = 0;
    tweens.LocalMove(target, {1, 1, 1}, 1.0f).OnComplete([&] { ++completed; });
    world.engine().Destroy(target);
    // Longer than the one-second tween, so one that outlived its target would have completed by
    // now.
    world.RunFor(1.5f);
    EXPECT_EQ(completed, 0);
    EXPECT_EQ(tweens.ActiveCount(), 0u);
}

TEST_F(TweenTest, KillWithCompleteJumpsToTheEnd) {
    int completed = 0;
    Tween t = tweens.Move(target, {3, 0, 0}, 1.0f).OnComplete([&] { ++completed; });
    // The end position and the callback are checked without a tick, so Kill(true) has to apply
    // both at once.
    t.Kill(true);
    EXPECT_FLOAT_EQ(target.Position().x, 3.0f);
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(t.IsActive());
    t.Kill(true);   // a dead handle does nothing
    EXPECT_EQ(completed, 1);
}

TEST_F(TweenTest, DelayHoldsTheStart) {
    target.SetPosition({0, 0, 0});
    tweens.Move(target, {1, 0, 0}, 0.1f).SetDelay(0.2f);
    world.RunFor(0.15f);
    EXPECT_FLOAT_EQ(target.Position().x, 0.0f);
    // Now 0.35 seconds in, past the 0.2 delay plus 0.1 of movement.
    world.RunFor(0.2f);
    EXPECT_FLOAT_EQ(target.Position().x, 1.0f);
}

}  // namespace
}  // namespace eng::test
