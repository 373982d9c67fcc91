// The frame runs its steps in the one order FrameOrder.h writes down: every call a
// component or subsystem gets lands in the step of that name.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/frame/Engine.h"
#include "tests/support/TestWorld.h"

namespace eng::test {
namespace {

using Calls = std::vector<std::string>;

struct Spy : Subsystem {
    Calls* calls = nullptr;
    void InputSampled(InputState&) override { calls->push_back("input"); }
    void PhysicsStep(float) override { calls->push_back("simulate"); }
    void ApplyConstraints() override { calls->push_back("constraints"); }
    void Render() override { calls->push_back("render"); }
    void ObjectDestroyed(SceneObject& o) override { calls->push_back("destroyed " + o.Name()); }
};

struct Born : Cloneable<Born> {
    Calls* calls = nullptr;
    void OnStart() override { calls->push_back("born starts"); }
};

// Takes part in every step on its second frame: a piece born in the physics step, a routine,
// a tween, a destroy and a scene load.
struct Everything : Cloneable<Everything> {
    Calls* calls = nullptr;
    int frames = 0;
    void OnStart() override {
        calls->push_back("start");
        StartRoutine(Resume());
        GetEngine().Tweens().Value(&Owner(), 0.0f, 1.0f, 10.0f, [this](float) { calls->push_back("tween"); });
    }
    void OnPhysicsStep(float) override {
        calls->push_back("step");
        if (frames == 1) GetEngine().CreateObject("Born").AddComponent<Born>().calls = calls;
    }
    void OnFrame(float) override { calls->push_back("frame"); }
    void OnAfterFrame(float) override {
        calls->push_back("after");
        if (++frames == 2) {
            GetEngine().Destroy(Owner());
            GetEngine().LoadScene(1);
        }
    }
    Routine Resume() {
        for (;;) {
            co_await WaitFrame();
            calls->push_back("routine");
        }
    }
};

TEST(FrameOrder, EveryCallLandsInItsNamedStepInTheWrittenOrder) {
    Calls calls;
    TestWorld world;
    Spy spy;
    spy.calls = &calls;
    world.engine().AddSubsystem(spy);
    world.LoadScene([&](Engine& e, Scene&) { e.CreateObject("Player").AddComponent<Everything>().calls = &calls; });
    world.engine().AddScene("next", [&](Engine&, Scene&) { calls.push_back("load"); });
    // One fixed step a frame.
    world.Tick(1, Time::FixedStep);
    const Calls first = {"input", "start", "step", "simulate", "frame", "tween", "after", "constraints", "render"};
    EXPECT_EQ(calls, first);
    calls.clear();
    world.Tick(1, Time::FixedStep);
    const Calls second = {"input",  "step",        "simulate", "born starts",      "frame",          "routine",
                          "tween",  "after",       "constraints", "render",        "destroyed Player",
                          "destroyed Born", "load"};
    EXPECT_EQ(calls, second);
    world.engine().RemoveSubsystem(spy);
}

struct FrameOnly : Cloneable<FrameOnly> {
    Calls* calls = nullptr;
    void OnFrame(float) override { calls->push_back("frame " + Owner().Name()); }
};

struct AfterOnly : Cloneable<AfterOnly> {
    Calls* calls = nullptr;
    void OnAfterFrame(float) override { calls->push_back("after " + Owner().Name()); }
};

struct Both : Cloneable<Both> {
    Calls* calls = nullptr;
    void OnFrame(float) override { calls->push_back("frame " + Owner().Name()); }
    void OnAfterFrame(float) override { calls->push_back("after " + Owner().Name()); }
};

// Each call goes to the components that take it, in the order they started; one switched off
// and on again takes its calls after the others from then on, whichever calls they take.
TEST(FrameOrder, EachCallKeepsTheStartOrderOfTheComponentsThatTakeIt) {
    Calls calls;
    TestWorld world;
    Both* a = nullptr;
    world.LoadScene([&](Engine& e, Scene&) {
        a = &e.CreateObject("A").AddComponent<Both>();
        a->calls = &calls;
        e.CreateObject("B").AddComponent<AfterOnly>().calls = &calls;
        e.CreateObject("C").AddComponent<FrameOnly>().calls = &calls;
    });
    for (int frame = 0; frame < 2; ++frame) {
        calls.clear();
        world.Tick(1, Time::FixedStep);
        EXPECT_EQ(calls, (Calls{"frame A", "frame C", "after A", "after B"}));
    }
    a->SetEnabled(false);
    a->SetEnabled(true);
    for (int frame = 0; frame < 2; ++frame) {
        calls.clear();
        world.Tick(1, Time::FixedStep);
        EXPECT_EQ(calls, (Calls{"frame C", "frame A", "after B", "after A"}));
    }
    a->Owner().SetActive(false);
    calls.clear();
    world.Tick(1, Time::FixedStep);
    EXPECT_EQ(calls, (Calls{"frame C", "after B"}));
}

}  // namespace
}  // namespace eng::test
