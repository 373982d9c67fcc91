// Events: order, owners, changes during a raise.
#include <gtest/gtest.h>

#include "engine/core/Event.h"
#include "engine/core/SetupError.h"
#include "tests/support/TestWorld.h"

namespace eng::test {
namespace {

// Raises events whose handlers write down their calls, to pin the order, the link to an owner and
// what happens when the list changes or a handler fails. A handler added with an object goes when
// that object is destroyed; one added with null stays.
TEST(Event, HandlersRunInOrderAndGoWithTheirOwner) {
    TestWorld world;
    Event<> onStart;
    std::string order;
    SceneObject& a = world.Spawn("A");
    SceneObject& b = world.Spawn("B");
    onStart.Add(&a, [&] { order += "a"; });
    onStart.Add(&b, [&] { order += "b"; });
    onStart.Add(nullptr, [&] { order += "n"; });
    onStart.Invoke();
    EXPECT_EQ(order, "abn");
    world.engine().Destroy(a);
    // The tick completes the destruction before the event is raised again.
    world.Tick();
    order.clear();
    onStart.Invoke();
    EXPECT_EQ(order, "bn");
    EXPECT_EQ(onStart.Count(), 2u);
    onStart.RemoveAll(&b);
    EXPECT_EQ(onStart.Count(), 1u);
}

TEST(Event, ChangesDuringARaiseTakeEffectAfterIt) {
    TestWorld world;
    Event<int> e;
    SceneObject& owner = world.Spawn("Owner");
    int calls = 0;
    e.Add(&owner, [&](int) {
        ++calls;
        e.Add(nullptr, [&](int) { calls += 100; });
        e.RemoveAll(&owner);
    });
    e.Add(nullptr, [&](int v) { calls += v; });
    e.Invoke(10);
    // The first raise gives 1 from the owner's handler and 10 from the second; the handler added
    // meanwhile does not run yet. In the next raise the owner's handler is gone, and 10 + 100
    // brings the total to 121.
    EXPECT_EQ(calls, 11);
    e.Invoke(10);
    EXPECT_EQ(calls, 11 + 10 + 100);
}

TEST(Event, AFailingHandlerDoesNotStopTheOthers) {
    TestWorld world;
    Event<> e;
    int calls = 0;
    e.Add(nullptr, [] { FailSetup("broken handler"); });
    e.Add(nullptr, [&] { ++calls; });
    // The failure is caught for each handler separately and logged, so the raise carries on with
    // the next one.
    e.Invoke();
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(world.log().Contains("event handler stopped: broken handler"));
}

}  // namespace
}  // namespace eng::test
