// Parent constraints: the follower stands where a child with the offset would, after the
// frame's updates; axes left free keep their own value; switching off stops it; chains
// follow in one frame; sources come and go.
#include <gtest/gtest.h>

#include "tests/engine/physics/PhysicsKit.h"
#include "tests/support/HeapCount.h"

namespace eng::test {
namespace {

// Moves its object every frame (an every-frame update the constraint must see).
struct Mover : Cloneable<Mover> {
    // Added once per call whatever the frame's length, since the time argument is ignored; n ticks
    // move the object by n times this.
    Vec3 perFrame{0.0f};
    void OnFrame(float) override { Owner().SetPosition(Owner().Position() + perFrame); }
};

// Records its object's position in its after-frame call.
struct Watch : Cloneable<Watch> {
    // Overwritten on each call, so after several ticks it holds what the last frame's call saw.
    Vec3 seen{0.0f};
    void OnAfterFrame(float) override { seen = Owner().Position(); }
};

TEST(Constraint, FollowsTheSourceWithItsOffsetAsAChildWould) {
    TestWorld w;
    w.EnablePhysics();
    SceneObject& lead = Place(w, "Lead", Vec3(1, 2, 3));
    lead.SetRotation(EulerDegrees(0, 90, 0));
    lead.AddComponent<Mover>().perFrame = Vec3(0.5f, 0, 0);
    SceneObject& platform = Place(w, "Platform", Vec3(0.0f));
    auto& pc = platform.AddComponent<ParentConstraint>();
    // AddSource returns the index that the source's offset is then set by.
    int i = pc.AddSource({&lead, 1.0f});
    pc.SetTranslationOffset(i, Vec3(0, 0, 1));
    pc.constraintActive = true;
    w.Tick();
    // TransformPoint gives the place a child at that local position would have, so the follower is
    // compared with a real child's placement.
    EXPECT_NEAR(glm::distance(platform.Position(), lead.TransformPoint(Vec3(0, 0, 1))), 0.0f, 1e-5f);
    EXPECT_NEAR(platform.Position().x, 1.5f + 1.0f, 1e-5f) << "turned 90 about y, the offset points along +x";
    EXPECT_NEAR(std::abs(glm::dot(platform.Rotation(), lead.Rotation())), 1.0f, 1e-5f);
    // The lead moves 0.5 every frame, so a follower one frame late would be 0.5 away from the
    // point checked here.
    w.Tick(10);
    EXPECT_NEAR(glm::distance(platform.Position(), lead.TransformPoint(Vec3(0, 0, 1))), 0.0f, 1e-5f)
        << "applied after this frame's updates, not a frame late";
}

TEST(Constraint, IsAppliedAfterTheAfterFrameCalls) {
    TestWorld w;
    w.EnablePhysics();
    SceneObject& lead = Place(w, "Lead", Vec3(0.0f));
    lead.AddComponent<Mover>().perFrame = Vec3(1, 0, 0);
    SceneObject& follower = Place(w, "Follower", Vec3(0.0f));
    auto& pc = follower.AddComponent<ParentConstraint>();
    pc.AddSource({&lead, 1.0f});
    pc.constraintActive = true;
    auto& watch = follower.AddComponent<Watch>();
    w.Tick(3);
    // The lead is at 3 after three frames and so is the follower. The after-frame call of the
    // third frame ran before the constraint did and still saw 2.
    EXPECT_FLOAT_EQ(follower.Position().x, 3.0f);
    EXPECT_FLOAT_EQ(watch.seen.x, 2.0f) << "after-frame calls see the placement of the frame before";
}

// A drawing subsystem: notes where the follower stands when it draws.
struct Drawer : Subsystem {
    // Not owned, and read by Render without a null check, so it must be set before the first tick.
    SceneObject* follower = nullptr;
    // Starts at a place the follower never takes, so a drawer that was not called would fail the
    // check.
    Vec3 drawnAt{-1.0f};
    void Render() override { drawnAt = follower->Position(); }
};

TEST(Constraint, IsInPlaceBeforeADrawerRegisteredAheadOfThePhysicsWorldDraws) {
    TestWorld w;
    Drawer drawer;
    w.engine().AddSubsystem(drawer);   // ahead of the physics world
    w.EnablePhysics();
    SceneObject& lead = Place(w, "Lead", Vec3(0.0f));
    lead.AddComponent<Mover>().perFrame = Vec3(1, 0, 0);
    SceneObject& follower = Place(w, "Follower", Vec3(0.0f));
    auto& pc = follower.AddComponent<ParentConstraint>();
    pc.AddSource({&lead, 1.0f});
    pc.constraintActive = true;
    drawer.follower = &follower;
    w.Tick(2);
    EXPECT_FLOAT_EQ(drawer.drawnAt.x, 2.0f) << "drawn where this frame's constraint put it";
    // The drawer is declared after w and is destroyed before it, so it is taken out here;
    // otherwise the engine would outlive a subsystem still registered with it.
    w.engine().RemoveSubsystem(drawer);
}

TEST(Constraint, LeavesFreeAxesAloneAndStopsWhenSwitchedOff) {
    TestWorld w;
    w.EnablePhysics();
    SceneObject& lead = Place(w, "Lead", Vec3(5, 1, 1));
    SceneObject& platform = Place(w, "Platform", Vec3(-2, 0, 0));
    auto& pc = platform.AddComponent<ParentConstraint>();
    // The offset needs the index of the source just added, so AddSource is called in place of the
    // argument.
    pc.SetTranslationOffset(pc.AddSource({&lead, 1.0f}), Vec3(0, 0, 1));
    pc.translationAxis = Axis::Y | Axis::Z;   // x is the platform's own (its sideways follow)
    pc.constraintActive = true;
    w.Tick();
    // y is the lead's 1, z is its 1 plus the offset of 1, and x stays at the platform's own -2
    // although the lead is at 5.
    EXPECT_EQ(platform.Position(), Vec3(-2, 1, 2));
    pc.constraintActive = false;
    // The lead moves while the constraint is off, so a constraint that still ran would show as
    // (-2, 4, 5).
    lead.SetPosition(Vec3(5, 4, 4));
    w.Tick();
    EXPECT_EQ(platform.Position(), Vec3(-2, 1, 2));
    // Active but disabled: either switch alone is enough to stop the constraint.
    pc.constraintActive = true;
    pc.SetEnabled(false);
    w.Tick();
    EXPECT_EQ(platform.Position(), Vec3(-2, 1, 2)) << "a disabled constraint does nothing";
    // Once enabled again it takes up the lead's present place at once, with nothing kept from the
    // time it was off.
    pc.SetEnabled(true);
    w.Tick();
    EXPECT_EQ(platform.Position(), Vec3(-2, 4, 5));
}

TEST(Constraint, AChainFollowsInOneFrameWhateverTheOrderOfItsLinks) {
    TestWorld w;
    w.EnablePhysics();
    SceneObject& lead = Place(w, "Lead", Vec3(0.0f));
    lead.AddComponent<Mover>().perFrame = Vec3(0, 0, 1);
    // Links made tail first, so that the tail's constraint is registered before its sources'.
    SceneObject& c = Place(w, "C", Vec3(0.0f));
    SceneObject& b = Place(w, "B", Vec3(0.0f));
    SceneObject& a = Place(w, "A", Vec3(0.0f));
    auto link = [](SceneObject& follower, SceneObject& source) {
        auto& pc = follower.AddComponent<ParentConstraint>();
        pc.SetTranslationOffset(pc.AddSource({&source, 1.0f}), Vec3(0, 0, 1));
        pc.constraintActive = true;
    };
    link(c, b);
    link(b, a);
    link(a, lead);
    // Each link adds 1 in z to the lead's 4. Run in the order they were made, the links would
    // place c from where b stood a frame ago and the chain would lag.
    w.Tick(4);
    EXPECT_FLOAT_EQ(lead.Position().z, 4.0f);
    EXPECT_FLOAT_EQ(a.Position().z, 5.0f);
    EXPECT_FLOAT_EQ(b.Position().z, 6.0f);
    EXPECT_FLOAT_EQ(c.Position().z, 7.0f);
}

TEST(Constraint, SourcesCanBeRemovedAndReplaced) {
    TestWorld w;
    w.EnablePhysics();
    SceneObject& one = Place(w, "One", Vec3(1, 0, 0));
    SceneObject& two = Place(w, "Two", Vec3(0, 0, 7));
    SceneObject& f = Place(w, "F", Vec3(0.0f));
    auto& pc = f.AddComponent<ParentConstraint>();
    pc.AddSource({&one, 1.0f});
    pc.constraintActive = true;
    w.Tick();
    EXPECT_EQ(f.Position(), Vec3(1, 0, 0));
    // Index 0 is the only source, so the list is empty afterwards and the next source starts with
    // an offset of its own.
    pc.RemoveSource(0);
    EXPECT_EQ(pc.SourceCount(), 0);
    pc.SetTranslationOffset(pc.AddSource({&two, 1.0f}), Vec3(0, 0, 1));
    w.Tick();
    EXPECT_EQ(f.Position(), Vec3(0, 0, 8));
    // The constraint still lists this object as its source when it is destroyed; it must neither
    // follow it further nor fall back to the origin.
    w.engine().Destroy(two);
    w.Tick(2);
    EXPECT_EQ(f.Position(), Vec3(0, 0, 8)) << "a source that is gone leaves the object where it is";
}

TEST(Constraint, TwoWeightedSourcesAverage) {
    TestWorld w;
    w.EnablePhysics();
    SceneObject& one = Place(w, "One", Vec3(0, 0, 0));
    SceneObject& two = Place(w, "Two", Vec3(4, 0, 0));
    SceneObject& f = Place(w, "F", Vec3(0.0f));
    auto& pc = f.AddComponent<ParentConstraint>();
    pc.AddSource({&one, 1.0f});
    pc.AddSource({&two, 3.0f});
    pc.constraintActive = true;
    w.Tick();
    // (1 * 0 + 3 * 4) / (1 + 3) = 3: the weights are divided by their sum and need not add up to
    // 1.
    EXPECT_FLOAT_EQ(f.Position().x, 3.0f);
}

TEST(Constraint, WithoutAWorldItAppliesItselfAfterTheFrame) {
    TestWorld w;
    SceneObject& lead = Place(w, "Lead", Vec3(2, 0, 0));
    SceneObject& f = Place(w, "F", Vec3(0.0f));
    auto& pc = f.AddComponent<ParentConstraint>();
    pc.SetTranslationOffset(pc.AddSource({&lead, 1.0f}), Vec3(0, 1, 0));
    pc.constraintActive = true;
    // EnablePhysics was not called, so there is no physics world to place the follower and the
    // constraint has to do it alone.
    w.Tick();
    EXPECT_EQ(f.Position(), Vec3(2, 1, 0));
}

TEST(Constraint, ACopyOfATemplateFollowsTheCopyOfItsSource) {
    TestWorld w;
    w.EnablePhysics();
    // Set inside the scene callback and used after it to make the copy.
    SceneObject* tmpl = nullptr;
    w.LoadScene([&](Engine& e, Scene&) {
        tmpl = &e.CreateTemplate("Pair");
        SceneObject& lead = e.CreateObject("Lead", tmpl);
        lead.SetLocalPosition(Vec3(1, 0, 0));
        SceneObject& f = e.CreateObject("F", tmpl);
        auto& pc = f.AddComponent<ParentConstraint>();
        pc.SetTranslationOffset(pc.AddSource({&lead, 1.0f}), Vec3(0, 1, 0));
        pc.constraintActive = true;
    });
    SceneObject& copy = w.engine().Instantiate(*tmpl, Vec3(10, 0, 0), IdentityQuat());
    w.Tick();
    // The copied lead stands at 10 + 1 = 11 and the offset lifts the follower by 1. A copy still
    // tied to the template's own lead would not arrive at 11.
    EXPECT_EQ(copy.FindChild("F")->Position(), Vec3(11, 1, 0));
}

TEST(Constraint, ReLinkingWithinTheReservedSourcesTakesNoMemory) {
    TestWorld w;
    w.EnablePhysics();
    SceneObject& a = Place(w, "A", Vec3(1, 0, 0));
    SceneObject& b = Place(w, "B", Vec3(5, 0, 0));
    SceneObject& f = Place(w, "F", Vec3(0.0f));
    auto& pc = f.AddComponent<ParentConstraint>();
    // Room for one source is enough, because the loop removes the old source before it adds the
    // next.
    pc.ReserveSources(1);
    pc.constraintActive = true;
    // One tick runs before counting starts, so that memory taken once in a first frame is not
    // charged to the re-linking.
    w.Tick();
    const uint64_t before = HeapAllocations();
    for (int i = 0; i < 20; ++i) {
        if (pc.SourceCount() > 0) pc.RemoveSource(0);
        // Even passes follow a and odd ones b. The last pass is 19, so the follower ends at b's 5
        // in x with the offset of 1 in z.
        pc.SetTranslationOffset(pc.AddSource({i % 2 ? &b : &a, 1.0f}), Vec3(0, 0, 1));
        w.Tick();
    }
    EXPECT_EQ(HeapAllocations() - before, 0u);
    EXPECT_EQ(pc.SourceCount(), 1);
    EXPECT_EQ(f.Position(), Vec3(5, 0, 1)) << "the last source is the one followed";
}

}  // namespace
}  // namespace eng::test
