// The blade's fast swipes: a kinematic body's trigger tests the whole path it moved between
// two physics steps, so a note it crossed is touched even when no step saw them overlap.
#include <gtest/gtest.h>

#include "tests/engine/physics/PhysicsKit.h"

namespace eng::test {
namespace {

struct Swipe {
    TestWorld w;
    SceneObject* blade = nullptr;
    Rigidbody* bladeBody = nullptr;
    CapsuleCollider* capsule = nullptr;
    TriggerLog* bladeLog = nullptr;

    Swipe() {
        w.EnablePhysics();
        blade = &Place(w, "Blade", Vec3(-6, 0, 0));
        blade->SetTag("Blade");
        bladeBody = &blade->AddComponent<Rigidbody>();
        bladeBody->SetKinematic(true);
        capsule = &blade->AddComponent<CapsuleCollider>();
        capsule->SetTrigger(true);
        capsule->SetRadius(0.25f);
        capsule->SetHeight(0.5f);
        capsule->SetDirection(2);
        bladeLog = &blade->AddComponent<TriggerLog>();
    }
    // A note: a dynamic body without gravity and a thin trigger box.
    TriggerLog& Note(const char* name, Vec3 at) {
        SceneObject& n = Place(w, name, at);
        n.AddComponent<Rigidbody>().SetUseGravity(false);
        AddBox(n, Vec3(0.8f, 0.4f, 0.6f), true);
        return n.AddComponent<TriggerLog>();
    }
};

TEST(Sweep, AFastBladeCrossingANoteBetweenTwoStepsStillTouchesIt) {
    Swipe s;
    TriggerLog& note = s.Note("Note", Vec3(0, 0, 0));
    StepOnce(s.w);
    s.blade->SetPosition(Vec3(6, 0, 0));   // 12 units in one step: no step sees them overlap
    StepOnce(s.w);
    EXPECT_EQ(note.With("Blade"), "E");
    EXPECT_EQ(s.bladeLog->With("Note"), "E");
    StepOnce(s.w);
    EXPECT_EQ(note.With("Blade"), "EL") << "the blade left it behind";
}

TEST(Sweep, EveryNoteAlongTheSwipeIsTouchedAndNoneBesideIt) {
    Swipe s;
    TriggerLog& a = s.Note("A", Vec3(-3, 0.5f, 0));
    TriggerLog& b = s.Note("B", Vec3(0, 1.5f, 0));
    TriggerLog& c = s.Note("C", Vec3(3, 2.5f, 0));
    TriggerLog& beside = s.Note("Beside", Vec3(0, 3.5f, 0));   // 2 above the path at x = 0
    StepOnce(s.w);
    s.blade->SetPosition(Vec3(6, 3, 0));   // a diagonal swipe from (-6, 0) to (6, 3)
    StepOnce(s.w);
    EXPECT_EQ(a.enters, 1);
    EXPECT_EQ(b.enters, 1);
    EXPECT_EQ(c.enters, 1);
    EXPECT_EQ(beside.enters, 0);
}

TEST(Sweep, ThePathStartsWhereTheLastStepLeftTheBlade) {
    Swipe s;
    TriggerLog& note = s.Note("Note", Vec3(0, 0, 0));
    s.capsule->SetEnabled(false);
    StepOnce(s.w);
    s.blade->SetPosition(Vec3(6, 2, 0));   // placed with its collider off (a new press)
    StepOnce(s.w);
    s.capsule->SetEnabled(true);
    s.blade->SetPosition(Vec3(6, 1, 0));   // the finger moves on from the press point
    StepOnce(s.w);
    EXPECT_EQ(note.Total(), 0) << "the jump to the press point was made with the collider off";
    s.blade->SetPosition(Vec3(-6, -1, 0));   // back through the note
    StepOnce(s.w);
    EXPECT_EQ(note.enters, 1);
}

TEST(Sweep, ABladeThatStaysOnANoteStays) {
    Swipe s;
    TriggerLog& note = s.Note("Note", Vec3(0, 0, 0));
    s.blade->SetPosition(Vec3(0.1f, 0, 0));
    StepOnce(s.w, 4);
    EXPECT_EQ(note.With("Blade"), "ESSS");
}

TEST(Sweep, ADynamicBodyMarkedContinuousSweepsToo) {
    TestWorld w;
    w.EnablePhysics();
    SceneObject& zone = Place(w, "Zone", Vec3(0.0f));
    AddBox(zone, Vec3(0.2f), true);
    auto& zoneLog = zone.AddComponent<TriggerLog>();
    auto shoot = [&](const char* name, bool continuous) {
        SceneObject& bullet = Place(w, name, Vec3(-10.3f, 0, 0));   // steps end at -0.3 and 9.7
        auto& rb = bullet.AddComponent<Rigidbody>();
        rb.SetUseGravity(false);
        rb.SetContinuous(continuous);
        AddSphere(bullet, 0.05f, true);
        rb.SetVelocity(Vec3(500, 0, 0));   // 10 units per step
    };
    shoot("Plain", false);
    shoot("Continuous", true);
    StepOnce(w, 3);
    EXPECT_EQ(zoneLog.With("Plain"), "");
    EXPECT_EQ(zoneLog.With("Continuous"), "EL");
}

}  // namespace
}  // namespace eng::test

namespace eng::test {
namespace {

TEST(Sweep, AColliderSwitchedOnAsTheBladeMovesSweepsThatStep) {
    Swipe s;
    TriggerLog& note = s.Note("Note", Vec3(0, 0, 0));
    s.capsule->SetEnabled(false);
    StepOnce(s.w, 2);
    // The blade's held step: collider on, then the blade moves on to the finger.
    s.capsule->SetEnabled(true);
    s.blade->SetPosition(Vec3(6, 0, 0));
    StepOnce(s.w);
    EXPECT_EQ(note.With("Blade"), "E");
}

TEST(Sweep, ABladeRescaledWhileMovingStillSweeps) {
    Swipe s;
    TriggerLog& note = s.Note("Note", Vec3(0, 0, 0));
    StepOnce(s.w);
    s.blade->SetLocalScale(Vec3(1.5f));
    s.blade->SetPosition(Vec3(6, 0, 0));
    StepOnce(s.w);
    EXPECT_EQ(note.enters, 1);
}

}  // namespace
}  // namespace eng::test
