// Programmer errors stop the program with one line naming the check; set-up errors stop only
// the callback, with one line naming the object, the component and what is missing.
#include <gtest/gtest.h>

#include "engine/core/Assert.h"
#include "engine/frame/Engine.h"
#include "engine/core/SetupError.h"
#include "tests/support/TestWorld.h"

namespace eng::test {
namespace {

// Covers the two ways the engine reports misuse. A failed check ends the process, which the death
// tests observe in a child process, while Require throws an error that the engine catches around a
// component's callback. The component below counts how often it gets past its requirement, which
// shows whether the callback was cut short.
TEST(AssertDeathTest, AFailedCheckWritesWhereAndWhatThenAborts) {
    // The expected text is a regular expression, so the parentheses around the message are
    // escaped.
    EXPECT_DEATH(AssertFailed("count > 0", "the pile is empty", "Pile.cpp", 12),
                 "assertion failed at Pile.cpp:12: count > 0 \\(the pile is empty\\)");
}

#ifndef NDEBUG
TEST(AssertDeathTest, TheEngineIsCheckedBeforeUse) {
    // An engine left over from another test would let the call below succeed, so its absence is
    // checked first.
    ASSERT_EQ(Engine::CurrentOrNull(), nullptr);
    EXPECT_DEATH(Engine::Current(), "no engine runs");
}
#endif

class NeedsBody : public Cloneable<NeedsBody> {
public:
    Ref<SceneObject> body;
    int reached = 0;
    void OnStart() override {
        Require(body, "no rigid body");
        ++reached;
    }
};

TEST(Require, AnEmptyReferenceStopsTheCallbackWithOneLineInTheSameShape) {
    TestWorld world;
    NeedsBody* missing = nullptr;
    NeedsBody* present = nullptr;
    world.LoadScene([&](Engine& e, Scene&) {
        // This object is created first and its body stays empty, so its failure comes before the
        // other object's start.
        missing = &e.CreateObject("Note").AddComponent<NeedsBody>();
        SceneObject& other = e.CreateObject("Other");
        present = &other.AddComponent<NeedsBody>();
        present->body = &other;
    });
    world.Tick();
    EXPECT_EQ(missing->reached, 0);
    EXPECT_EQ(present->reached, 1) << "the rest of the frame goes on";
    EXPECT_EQ(world.log().Count("Note/NeedsBody: OnStart stopped: no rigid body"), 1u);
    EXPECT_EQ(world.log().Lines().size(), 1u);
}

TEST(Require, GivesWhatThePointerPointsAt) {
    int value = 7;
    int* pointer = &value;
    // Comparing addresses shows that the result refers to the object itself and is not a copy.
    EXPECT_EQ(&Require(pointer, "no value"), &value);
    int* none = nullptr;
    EXPECT_THROW(Require(none, "no value"), SetupError);
}

}  // namespace
}  // namespace eng::test
