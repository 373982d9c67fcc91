// Timed routines: waits, nesting, and their end with the object.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/SetupError.h"
#include "tests/support/HeapCount.h"
#include "tests/support/TestWorld.h"

namespace eng::test {
namespace {

// Drives timed routines through a scheduler by ticking a small test world, and checks what they
// did from the marks they leave. Runner's coroutines append to one shared list before and after
// their waits, so its order and the frame numbers in it show when each part ran. The fixture gives
// each test a new world with one Runner in it. A test starts routines, ticks the world, then
// compares the marks and the scheduler's running count.
class Runner : public Cloneable<Runner> {
public:
    std::vector<std::string> marks;
    uint64_t startFrame = 0;

    Routine Seconds(float s) {
        marks.push_back("before");
        co_await WaitSeconds(s);
        marks.push_back("after:" + std::to_string(GetEngine().Time().frameCount));
    }
    // Finished Wait routines are counted in an int, so a heap count taken around them sees the
    // routines' own cost and no growth of marks.
    int waited = 0;
    Routine Wait(float s) {
        co_await WaitSeconds(s);
        ++waited;
    }
    // The mark comes before the wait, so the last wait still needs a frame to end: Frames(3)
    // started in frame 1 marks f1, f2 and f3, and finishes in frame 4.
    Routine Frames(int n) {
        for (int i = 0; i < n; ++i) {
            marks.push_back("f" + std::to_string(GetEngine().Time().frameCount));
            co_await WaitFrame();
        }
    }
    Routine Steps(int n) {
        for (int i = 0; i < n; ++i) {
            co_await WaitPhysicsStep();
            // Read straight after resuming, so the mark tells whether the scheduler woke the
            // routine inside the step or later in the frame.
            marks.push_back(GetEngine().Time().inPhysicsStep ? "in-step" : "out-of-step");
        }
    }
    Routine Child() {
        marks.push_back("child-begin");
        co_await WaitSeconds(0.1f);
        marks.push_back("child-end");
    }
    Routine Parent() {
        marks.push_back("parent-begin");
        co_await Child();
        marks.push_back("parent-end");
    }
    Routine Instant() {
        marks.push_back("instant");
        // With no wait in the body, this is what makes the function a coroutine.
        co_return;
    }
    Routine Failing() {
        marks.push_back("fail-begin");
        co_await WaitFrame();
        FailSetup("pool \"%s\" missing", "Sliced");
        marks.push_back("unreachable");
    }
    // Switching the owner off does not cut the body short where it stands: it runs on to its next
    // wait and is dropped there, so "hidden" is marked and "unreachable" is not.
    Routine HidesItself() {
        co_await WaitFrame();
        Owner().SetActive(false);
        marks.push_back("hidden");
        co_await WaitFrame();
        marks.push_back("unreachable");
    }
};

struct RoutineTest : ::testing::Test {
    TestWorld world;
    Runner& runner = world.Spawn("R").AddComponent<Runner>();
    // One tick before each test, so routines start in frame 1; the frame numbers expected below
    // count from there.
    void SetUp() override { world.Tick(); }
};

TEST_F(RoutineTest, RunsSynchronouslyToTheFirstWait) {
    runner.StartRoutine(runner.Seconds(1.0f));
    ASSERT_EQ(runner.marks.size(), 1u);
    EXPECT_EQ(runner.marks[0], "before");
}

TEST_F(RoutineTest, WaitSecondsResumesOnTheFirstFrameAtOrPastTheTime) {
    struct Case {
        float seconds;
        // The wait ends at or past its time, but not in the starting frame: 0 s takes 1 frame,
        // 0.01 s is less than a frame of 1/60 s and takes 1, and 0.25 s is 15 frames exactly and
        // must not slip to 16.
        int frames;   // frames after the start frame at 60 per second
    } cases[] = {{0.0f, 1}, {0.25f, 15}, {1.0f, 60}, {0.01f, 1}};
    for (const Case& c : cases) {
        runner.marks.clear();
        uint64_t start = world.engine().Time().frameCount;
        runner.StartRoutine(runner.Seconds(c.seconds));
        // Two frames more than needed, so a late resume shows as a wrong frame number instead of a
        // missing mark.
        world.Tick(c.frames + 2);
        ASSERT_EQ(runner.marks.size(), 2u) << c.seconds;
        EXPECT_EQ(runner.marks[1], "after:" + std::to_string(start + static_cast<uint64_t>(c.frames))) << c.seconds;
    }
}

TEST_F(RoutineTest, WaitFrameResumesOncePerFrame) {
    runner.StartRoutine(runner.Frames(3));
    world.Tick(5);
    uint64_t f = 1;
    EXPECT_EQ(runner.marks, (std::vector<std::string>{"f" + std::to_string(f), "f" + std::to_string(f + 1),
                                                      "f" + std::to_string(f + 2)}));
    EXPECT_EQ(world.engine().Routines().RunningCount(), 0u);
}

TEST_F(RoutineTest, WaitPhysicsStepResumesAfterTheStep) {
    runner.StartRoutine(runner.Steps(3));
    world.Tick(6);   // 0.1 s: five steps
    EXPECT_EQ(runner.marks, (std::vector<std::string>{"in-step", "in-step", "in-step"}));
}

TEST_F(RoutineTest, NestedRoutineFinishesBeforeItsParentGoesOn) {
    runner.StartRoutine(runner.Parent());
    // The child has begun already: awaiting it runs it at once, up to its own first wait, within
    // the same StartRoutine call.
    EXPECT_EQ(runner.marks, (std::vector<std::string>{"parent-begin", "child-begin"}));
    world.RunFor(0.2f);
    EXPECT_EQ(runner.marks, (std::vector<std::string>{"parent-begin", "child-begin", "child-end", "parent-end"}));
    EXPECT_EQ(world.engine().Routines().RunningCount(), 0u);
}

TEST_F(RoutineTest, RoutineWithoutWaitEndsAtOnce) {
    RoutineId id = runner.StartRoutine(runner.Instant());
    EXPECT_EQ(runner.marks, std::vector<std::string>{"instant"});
    EXPECT_FALSE(world.engine().Routines().IsRunning(id));
}

TEST_F(RoutineTest, StopAndDeactivationEndRoutines) {
    RoutineId a = runner.StartRoutine(runner.Seconds(1.0f));
    runner.StopRoutine(a);
    runner.StartRoutine(runner.Parent());
    // The parent is waiting inside its child here, so both must end together.
    runner.Owner().SetActive(false);
    EXPECT_EQ(world.engine().Routines().RunningCount(), 0u);
    runner.Owner().SetActive(true);
    // Longer than both waits, 1 s and 0.1 s: switching the object on again must not revive what
    // was stopped.
    world.RunFor(1.5f);
    EXPECT_EQ(runner.marks, (std::vector<std::string>{"before", "parent-begin", "child-begin"}));
}

TEST_F(RoutineTest, ARoutineThatHidesItsObjectEndsThere) {
    runner.StartRoutine(runner.HidesItself());
    world.Tick(3);
    EXPECT_EQ(runner.marks, std::vector<std::string>{"hidden"});
    EXPECT_EQ(world.engine().Routines().RunningCount(), 0u);
}

TEST_F(RoutineTest, DestroyingTheObjectEndsItsRoutines) {
    runner.StartRoutine(runner.Seconds(0.5f));
    world.engine().Destroy(runner.Owner());
    world.Tick();
    EXPECT_EQ(world.engine().Routines().RunningCount(), 0u);
    world.RunFor(1.0f);   // nothing resumes into the freed component
}

TEST_F(RoutineTest, AFailingRoutineIsLoggedAndOthersGoOn) {
    runner.StartRoutine(runner.Failing());
    runner.StartRoutine(runner.Frames(3));
    world.Tick(4);
    EXPECT_TRUE(world.log().Contains("R/Runner: timed routine stopped: pool \"Sliced\" missing"));
    EXPECT_EQ(runner.marks.size(), 4u);   // fail-begin and three frames
    EXPECT_EQ(world.engine().Routines().RunningCount(), 0u);
}

TEST_F(RoutineTest, StartingOnAnInactiveObjectIsRefusedWithALogLine) {
    runner.Owner().SetActive(false);
    RoutineId id = runner.StartRoutine(runner.Seconds(0.1f));
    EXPECT_FALSE(world.engine().Routines().IsRunning(id));
    // Even "before" is absent, though it precedes the first wait: calling Seconds only creates the
    // routine, and its body runs once it is started.
    EXPECT_TRUE(runner.marks.empty());
    EXPECT_TRUE(world.log().Contains("timed routine not started"));
}

TEST_F(RoutineTest, FramesComeFromThePoolOnceWarm) {
    for (int i = 0; i < 10; ++i) {
        runner.StartRoutine(runner.Seconds(0.0f));
        world.Tick();
    }
    // Each round's routine ends in the tick that follows it, so every frame must be back in the
    // pool by now.
    std::size_t live = FramePool::LiveBlocks();
    EXPECT_EQ(live, 0u);
}

// A blade starts a short wait on every cut: hundreds of them alive at once must not reach the
// heap, neither for their frames nor for the scheduler's table.
TEST_F(RoutineTest, AFullPeakOfShortWaitsTakesNothingFromTheHeap) {
    runner.marks.reserve(4 * RoutineScheduler::MaxRoutinesWithoutGrowing);
    const uint64_t before = HeapAllocations();
    for (std::size_t i = 0; i < RoutineScheduler::MaxRoutinesWithoutGrowing - 8; ++i) runner.StartRoutine(runner.Wait(1.0f));
    EXPECT_EQ(world.engine().Routines().RunningCount(), RoutineScheduler::MaxRoutinesWithoutGrowing - 8);
    // Measured before any tick, so this covers starting the routines, not resuming them.
    EXPECT_EQ(HeapAllocations() - before, 0u);
    // 70 frames are about 1.17 s, against waits of 1 s.
    world.Tick(70);   // past the waits
    EXPECT_EQ(world.engine().Routines().RunningCount(), 0u);
    EXPECT_EQ(runner.waited, static_cast<int>(RoutineScheduler::MaxRoutinesWithoutGrowing - 8));
}

}  // namespace
}  // namespace eng::test
