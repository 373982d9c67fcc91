// Lifecycle order of components: creation before any start, start before the first frame,
// disabled components skip frames, deactivation and destruction.
#include <gtest/gtest.h>

#include "engine/core/SetupError.h"
#include "tests/engine/scene/Recorder.h"
#include "tests/support/TestWorld.h"

namespace eng::test {
namespace {

// Runs a TestWorld frame by frame and checks in what order, and how often, the engine calls the
// components. The Recorders write entries such as "A.start" into a Journal, and the tests compare
// positions and counts of these entries. A Journal is declared before its world, so it is still
// alive when the world is torn down and the last components write to it. Ticks matter throughout:
// starts, frames and pending destruction happen only as the world advances.
TEST(Lifecycle, EveryObjectIsCreatedBeforeAnyComponentStarts) {
    Journal j;
    TestWorld world;
    world.LoadScene([&](Engine& e, Scene&) {
        e.CreateObject("A").AddComponent<Recorder>(&j);
        SceneObject& b = e.CreateObject("B");
        b.AddComponent<Recorder>(&j);
        e.CreateObject("C", &b).AddComponent<Recorder>(&j);
    });
    EXPECT_TRUE(j.calls.empty() == false);
    world.Tick();
    int lastCreate = std::max({j.IndexOf("A.create"), j.IndexOf("B.create"), j.IndexOf("C.create")});
    int firstStart = std::min({j.IndexOf("A.start"), j.IndexOf("B.start"), j.IndexOf("C.start")});
    // A missing entry has index -1, so the smallest of the three is -1 as soon as one object did
    // not start. This line therefore proves that all three did.
    ASSERT_GE(firstStart, 0);
    EXPECT_LT(lastCreate, firstStart);
    EXPECT_LT(j.IndexOf("A.enable"), j.IndexOf("A.start"));
    EXPECT_LT(j.IndexOf("A.start"), j.IndexOf("A.frame"));
    EXPECT_LT(j.IndexOf("A.frame"), j.IndexOf("A.after"));
}

TEST(Lifecycle, PhysicsStepsComeBeforeTheFrameAtTheFixedRate) {
    Journal j;
    TestWorld world;
    world.Spawn("A").AddComponent<Recorder>(&j);
    world.Tick(60);   // one second at 60 frames per second
    // Fifty steps in one second mean a fixed step of 0.02 s. With 60 frames to spread them over,
    // at least ten frames run no step at all.
    EXPECT_EQ(j.Count("A.step"), 50);
    EXPECT_EQ(j.Count("A.frame"), 60);
    // Emptied so that the first and last entries below belong to the long frame alone.
    j.calls.clear();
    world.Tick(1, 0.05f);   // a long frame runs the steps that are due first
    ASSERT_GE(j.calls.size(), 3u);
    EXPECT_EQ(j.calls[0], "A.step");
    EXPECT_EQ(j.calls.back(), "A.after");
}

// A long frame holds several steps; what the first step makes starts before the second.
class MakesOneInItsFirstStep : public Cloneable<MakesOneInItsFirstStep> {
public:
    // Set by the test after the component is added and before the first tick, as the step hands it
    // on to the new Recorder.
    Journal* journal = nullptr;
    bool made = false;
    void OnPhysicsStep(float) override {
        // The frame holds two steps; without this guard the second would make another "Born" and
        // spoil the counts.
        if (made) return;
        made = true;
        GetEngine().CreateObject("Born").AddComponent<Recorder>(journal);
    }
};

TEST(Lifecycle, WhatAStepMakesStartsBeforeTheNextStepOfTheFrame) {
    Journal j;
    TestWorld world;
    world.Spawn("Maker").AddComponent<MakesOneInItsFirstStep>().journal = &j;
    world.Tick(1, 0.05f);   // two steps in one frame
    ASSERT_GE(j.calls.size(), 3u);
    // The maker writes nothing itself, so every entry here comes from the object it made.
    EXPECT_EQ(j.calls[0], "Born.create");
    EXPECT_EQ(j.calls[1], "Born.enable");
    EXPECT_EQ(j.calls[2], "Born.start");
    EXPECT_LT(j.IndexOf("Born.start"), j.IndexOf("Born.step"));
    EXPECT_EQ(j.Count("Born.step"), 1) << "the second step reaches it, started";
}

TEST(Lifecycle, ComponentPlacedDisabledStartsOnlyWhenEnabled) {
    Journal j;
    TestWorld world;
    Recorder& r = world.Spawn("A").AddComponent<Recorder>(&j);
    r.SetEnabled(false);
    // Drops what adding and switching off wrote, so that the single "A.disable" counted below is
    // the later one.
    j.calls.clear();
    world.Tick(3);
    EXPECT_FALSE(j.Has("A.start"));
    EXPECT_FALSE(j.Has("A.frame"));
    r.SetEnabled(true);
    world.Tick();
    EXPECT_EQ(j.Count("A.start"), 1);
    EXPECT_EQ(j.Count("A.frame"), 1);
    r.SetEnabled(false);
    world.Tick(2);
    EXPECT_EQ(j.Count("A.frame"), 1);
    EXPECT_EQ(j.Count("A.disable"), 1);
    r.SetEnabled(true);
    world.Tick();
    EXPECT_EQ(j.Count("A.start"), 1) << "start runs once";
    // One frame before the second switch-off and one after it; the two ticks in between added
    // none.
    EXPECT_EQ(j.Count("A.frame"), 2);
}

TEST(Lifecycle, InactiveObjectIsCreatedOnFirstActivation) {
    Journal j;
    TestWorld world;
    world.LoadScene([&](Engine& e, Scene&) {
        SceneObject& a = e.CreateObject("A");
        a.AddComponent<Recorder>(&j);
        // Switched off inside the builder, before the load has created anything, which is why the
        // journal is still empty after two frames.
        a.SetActive(false);
    });
    world.Tick(2);
    EXPECT_TRUE(j.calls.empty());
    world.engine().FindFirstObjectOfType<Recorder>();
    // Lookups by name pass over inactive objects, so the object is reached through the roots of
    // the scene instead.
    SceneObject* a = world.engine().ActiveScene().Root(0).Name() == "A" ? &world.engine().ActiveScene().Root(0) : nullptr;
    ASSERT_NE(a, nullptr);
    a->SetActive(true);
    // Create and enable run inside SetActive itself, with no tick between; only the start waits
    // for the next frame.
    EXPECT_EQ(j.IndexOf("A.create"), 0);
    EXPECT_EQ(j.IndexOf("A.enable"), 1);
    world.Tick();
    EXPECT_TRUE(j.Has("A.start"));
}

TEST(Lifecycle, DeactivatingAParentDisablesTheSubtree) {
    Journal j;
    TestWorld world;
    SceneObject& parent = world.Spawn("P");
    world.engine().CreateObject("C", &parent).AddComponent<Recorder>(&j);
    world.Tick();
    parent.SetActive(false);
    EXPECT_TRUE(j.Has("C.disable"));
    EXPECT_FALSE(parent.FindChild("C")->IsActiveInHierarchy());
    EXPECT_TRUE(parent.FindChild("C")->IsActiveSelf());
    // The child already had a frame before its parent went inactive, so the count is compared with
    // this value and not with zero.
    int frames = j.Count("C.frame");
    world.Tick(2);
    EXPECT_EQ(j.Count("C.frame"), frames);
}

TEST(Lifecycle, DestroyHappensAtTheEndOfTheFrameOrAfterADelay) {
    Journal j;
    TestWorld world;
    SceneObject& a = world.Spawn("A");
    a.AddComponent<Recorder>(&j);
    Ref<SceneObject> ref(a);
    world.Tick();
    world.engine().Destroy(a);
    EXPECT_TRUE(ref) << "still there until the end of the frame";
    // Destroy only marked the object; this frame carries it out at its end, and the Ref then reads
    // as empty.
    world.Tick();
    EXPECT_FALSE(ref);
    EXPECT_LT(j.IndexOf("A.disable"), j.IndexOf("A.destroy"));

    SceneObject& b = world.Spawn("B");
    Ref<SceneObject> later(b);
    world.engine().Destroy(b, 0.5f);
    // 0.45 s is short of the 0.5 s delay; the 0.1 s that follow bring it to 0.55 s, past it.
    world.RunFor(0.45f);
    EXPECT_TRUE(later);
    world.RunFor(0.1f);
    EXPECT_FALSE(later);
}

TEST(Lifecycle, AnObjectThatForgetsItsReferencesReadsAsGoneToThemButLivesOn) {
    TestWorld world;
    SceneObject& a = world.Spawn("A");
    Ref<SceneObject> before(a);
    a.SetActive(false);
    a.ForgetReferences();
    EXPECT_FALSE(before);
    // Taken after the forgetting, so it is bound to the object anew and holds until the object is
    // really destroyed.
    Ref<SceneObject> after(a);
    a.SetActive(true);
    world.Tick();
    EXPECT_EQ(after.Get(), &a);
    EXPECT_FALSE(before) << "an old reference never finds it again";
    world.engine().Destroy(a);
    world.Tick();
    EXPECT_FALSE(after);
}

class FailsOnFrame : public Cloneable<FailsOnFrame> {
public:
    int frames = 0;

protected:
    void OnFrame(float) override {
        // Counted before the failing call, so that the number tells how often the callback was
        // entered.
        ++frames;
        FailSetup("no child named \"%s\"", "Text");
    }
};

TEST(Lifecycle, AFailingCallbackIsLoggedAndTheFrameGoesOn) {
    Journal j;
    TestWorld world;
    SceneObject& bad = world.Spawn("Bad");
    FailsOnFrame& f = bad.AddComponent<FailsOnFrame>();
    world.Spawn("Good").AddComponent<Recorder>(&j);
    world.Tick(2);
    // A failure does not switch the component off: it is called again in the second frame, and
    // logs again.
    EXPECT_EQ(f.frames, 2);
    EXPECT_EQ(j.Count("Good.frame"), 2);
    EXPECT_EQ(world.log().Count("Bad/FailsOnFrame: OnFrame stopped: no child named \"Text\""), 2u);
}

}  // namespace
}  // namespace eng::test
