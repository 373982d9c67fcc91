// The shipped platform demo played by its script: the chain grows past five and sways, the door
// throws its back half, the thrower's notes come and go, and once the demo runs only the notes
// (made in a burst, gone when collected or expired) take memory.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "content/demo/PlatformDemoScene.h"
#include "engine/input/InputScript.h"
#include "game/runner/MainPlatformManager.h"
#include "game/runner/MoneyThrower.h"
#include "tests/support/HeapCount.h"
#include "tests/support/TestWorld.h"

namespace game {
namespace {

struct DemoRun {
    eng::test::TestWorld world{1};
    eng::InputScript script;
    MainPlatformManager* chain = nullptr;

    DemoRun() {
        world.EnablePhysics();
        std::string error;
        EXPECT_TRUE(script.Load(std::string(PF_PLATFORM_INPUTS) + "/platform-demo.input", error)) << error;
        world.LoadScene(content::BuildPlatformDemoScene, "platform-demo");
        chain = world.engine().FindFirstObjectOfType<MainPlatformManager>();
    }
    void Frame() {
        script.Feed(world.engine().Time().frameCount + 1, world.touches());
        world.Tick();
    }
    int Notes() {
        int n = 0;
        world.engine().VisitActiveObjects([&](eng::SceneObject& o) {
            n += o.Name() == "Money(Clone)" && !o.IsBeingDestroyed();
            return false;
        });
        return n;
    }
};

TEST(PlatformDemo, TheScriptedRunGrowsASwayingChainThatTheDoorCutsAndTheThrowerPelts) {
    DemoRun run;
    ASSERT_NE(run.chain, nullptr);
    std::size_t longest = 0, beforeDoor = 0, afterDoor = 0;
    float widestSway = 0.0f;
    int mostNotes = 0;
    for (int frame = 1; frame <= 540; ++frame) {
        const std::size_t length = run.chain->platformList.size();
        const int throws = run.world.haptics().Count(eng::HapticKind::RigidImpact);
        run.Frame();
        const auto& list = run.chain->platformList;
        longest = std::max(longest, list.size());
        if (!beforeDoor && run.world.haptics().Count(eng::HapticKind::RigidImpact) > throws) {
            beforeDoor = length;
            afterDoor = list.size();
        }
        if (list.size() >= 6)   // how far element 5 stands from the lead sideways: the sway
            widestSway = std::max(widestSway, std::abs(list[5]->Position().x - list[0]->Position().x));
        mostNotes = std::max(mostNotes, run.Notes());
    }
    EXPECT_GE(longest, 8u) << "the lead and at least seven platforms";
    ASSERT_GE(beforeDoor, 3u) << "the door threw";
    EXPECT_EQ(afterDoor, (beforeDoor + 1) / 2) << "the back half thrown, the lead and the front half kept";
    EXPECT_GT(widestSway, 1.0f);
    EXPECT_GE(mostNotes, 10);
    EXPECT_LE(mostNotes, 20) << "notes expire; the thrower's copies do not pile up";
    const int pickups = run.world.haptics().Count(eng::HapticKind::Selection);
    EXPECT_FLOAT_EQ(run.world.store().GetFloat("Money", -1.0f), 5.0f * static_cast<float>(pickups));
}

TEST(PlatformDemo, OnlyTheThrowersNotesTakeMemoryOnceTheDemoRuns) {
    DemoRun run;
    for (int frame = 1; frame <= 120; ++frame) run.Frame();   // warm-up: pickups, waves, a laid trail
    const MoneyThrower* thrower = run.world.engine().FindFirstObjectOfType<MoneyThrower>();
    ASSERT_NE(thrower, nullptr);
    int allocatingFrames = 0, burstFrames = 0;
    for (int frame = 121; frame <= 540; ++frame) {
        const float lastBurst = thrower->lastThrowTime;
        const int notesBefore = run.Notes();
        const uint64_t before = eng::test::HeapAllocations();
        run.Frame();
        const uint64_t allocations = eng::test::HeapAllocations() - before;
        const bool burst = thrower->lastThrowTime != lastBurst;
        // Notes that go (collected or expired) hand their slots back to the engine's tables.
        const bool notesGone = run.Notes() < notesBefore + (burst ? MoneyThrower::BurstCount : 0);
        burstFrames += burst;
        if (allocations > 0 && !burst && !notesGone) {
            ++allocatingFrames;
            ADD_FAILURE() << "frame " << frame << " allocated " << allocations << " times, with no note made or gone";
        }
    }
    EXPECT_EQ(allocatingFrames, 0);
    EXPECT_GE(burstFrames, 2);
}

}  // namespace
}  // namespace game
