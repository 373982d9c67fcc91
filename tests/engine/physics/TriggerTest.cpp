// Trigger contacts: enter, stay and leave counts over scripted overlaps, on both objects,
// after the step; what a pair gets when a collider is switched off, made solid or destroyed,
// or its object destroyed; who pairs with whom.
#include <gtest/gtest.h>

#include "tests/engine/physics/PhysicsKit.h"

namespace eng::test {
namespace {

// A static box trigger (the zone) at the origin, 2 wide, and a kinematic ball that a test
// moves along x, one physics step per frame.
struct Corridor {
    TestWorld w;
    SceneObject* zone = nullptr;
    SceneObject* ball = nullptr;
    BoxCollider* zoneBox = nullptr;
    SphereCollider* ballShape = nullptr;
    Rigidbody* ballBody = nullptr;
    TriggerLog* zoneLog = nullptr;
    TriggerLog* ballLog = nullptr;

    explicit Corridor(bool zoneIsTrigger = true) {
        w.EnablePhysics();
        zone = &Place(w, "Zone", Vec3(0.0f));
        zoneBox = &AddBox(*zone, Vec3(2.0f), zoneIsTrigger);
        zoneLog = &zone->AddComponent<TriggerLog>();
        ball = &Place(w, "Ball", Vec3(-5, 0, 0));
        ballBody = &ball->AddComponent<Rigidbody>();
        ballBody->SetKinematic(true);
        ballShape = &AddSphere(*ball, 0.25f);
        ballLog = &ball->AddComponent<TriggerLog>();
        // This step runs with the ball at -5, out of reach, so that a test's first overlap comes
        // from its own move.
        StepOnce(w);
    }
    // One call is one physics step, so each call adds at most one letter for the pair to a log: E
    // for enter, S for stay, L for leave.
    void MoveTo(float x) {
        ball->SetPosition(Vec3(x, 0, 0));
        StepOnce(w);
    }
};

TEST(Trigger, EnterOnceStayEveryLaterStepLeaveOnceOnBothObjects) {
    Corridor c;
    // The ball touches the zone while its centre is within 1.25 of the origin.
    const float xs[] = {-3.0f, -1.5f, -1.2f, -0.5f, 0.0f, 0.5f, 1.2f, 1.5f, 3.0f};
    for (float x : xs) c.MoveTo(x);
    // Five of the nine positions, -1.2 to 1.2, are within 1.25: one enter and four stays. The
    // leave comes at 1.5, and 3.0 adds nothing.
    EXPECT_EQ(c.zoneLog->With("Ball"), "ESSSSL");
    EXPECT_EQ(c.ballLog->With("Zone"), "ESSSSL");
    const Heard& enter = c.zoneLog->heard.front();
    EXPECT_EQ(enter.otherCollider, c.ballShape);
    EXPECT_EQ(enter.selfCollider, c.zoneBox);
    EXPECT_EQ(c.ballLog->heard.front().otherCollider, c.zoneBox);
    EXPECT_EQ(c.w.physics()->Stats().triggerPairs, 0);
}

TEST(Trigger, ContactsComeAfterTheStepWithThePosesItEndedWith) {
    Corridor c;
    struct Probe : Cloneable<Probe> {
        // No move puts the ball at 99, so this value left standing means that no enter came.
        float seenX = 99.0f;
        void OnTriggerEnter(const TriggerContact& contact) override { seenX = contact.other.Position().x; }
    };
    auto& probe = c.zone->AddComponent<Probe>();
    c.MoveTo(-1.0f);
    EXPECT_FLOAT_EQ(probe.seenX, -1.0f);
    EXPECT_EQ(c.zoneLog->enters, 1) << "the step that moved the ball into the zone reports it";
}

TEST(Trigger, SwitchedSolidMidOverlapLeavesAndSwitchedBackEnters) {
    Corridor c;
    c.MoveTo(0.0f);
    c.MoveTo(0.1f);
    c.zoneBox->SetTrigger(false);   // two solid colliders: no pair
    c.MoveTo(0.2f);
    c.MoveTo(0.3f);
    c.zoneBox->SetTrigger(true);
    c.MoveTo(0.4f);
    c.MoveTo(0.5f);
    // The five letters come from six moves: enter and stay at 0.0 and 0.1, leave at 0.2, silence
    // at 0.3 while both are solid, then a new enter at 0.4 and a stay at 0.5.
    EXPECT_EQ(c.zoneLog->With("Ball"), "ESLES");
    EXPECT_EQ(c.ballLog->With("Zone"), "ESLES");
}

TEST(Trigger, ATriggerMadeSolidStaysPairedWhileTheOtherSideIsATrigger) {
    Corridor c;
    // Made a trigger before the first overlap, so the pair still has a trigger on one side when
    // the zone turns solid. Its contact then goes on as stays, without a leave and a new enter.
    c.ballShape->SetTrigger(true);
    c.MoveTo(0.0f);
    c.zoneBox->SetTrigger(false);
    c.MoveTo(0.1f);
    c.MoveTo(0.2f);
    EXPECT_EQ(c.zoneLog->With("Ball"), "ESS");
}

TEST(Trigger, AColliderSwitchedOffMidOverlapLeavesOnBothSidesAtTheNextStep) {
    Corridor c;
    c.MoveTo(0.0f);
    c.MoveTo(0.1f);
    c.ballShape->SetEnabled(false);
    EXPECT_EQ(c.zoneLog->leaves, 0) << "nothing inside the frame: the leave comes with the step";
    c.MoveTo(0.2f);
    EXPECT_EQ(c.zoneLog->With("Ball"), "ESL");
    EXPECT_EQ(c.ballLog->With("Zone"), "ESL") << "the object's other components still hear it";
    EXPECT_EQ(c.zoneLog->heard.back().otherCollider, c.ballShape);
    c.MoveTo(0.3f);
    EXPECT_EQ(c.zoneLog->With("Ball"), "ESL");
    c.ballShape->SetEnabled(true);
    c.MoveTo(0.4f);
    EXPECT_EQ(c.zoneLog->With("Ball"), "ESLE");
}

TEST(Trigger, AColliderThatIsOffHearsNothingAndCausesNothing) {
    Corridor c;
    c.ballShape->SetEnabled(false);
    // A step of 0.25 is exact in binary, so the loop gives 17 positions, the last at 2.0, and
    // crosses the whole zone.
    for (float x = -2.0f; x <= 2.0f; x += 0.25f) c.MoveTo(x);
    EXPECT_EQ(c.zoneLog->Total(), 0);
    EXPECT_EQ(c.ballLog->Total(), 0);
}

TEST(Trigger, AnInactiveObjectHearsNothingButTheOtherSideGetsItsLeave) {
    Corridor c;
    c.MoveTo(0.0f);
    c.ball->SetActive(false);
    // The move only serves to run a step here: the ball is inactive and keeps its place, so the
    // zone's leave comes from the switch alone. The second call checks that it is sent once.
    c.MoveTo(0.0f);
    c.MoveTo(0.0f);
    EXPECT_EQ(c.zoneLog->With("Ball"), "EL");
    EXPECT_EQ(c.ballLog->With("Zone"), "E");
    c.ball->SetActive(true);
    c.MoveTo(0.0f);
    EXPECT_EQ(c.zoneLog->With("Ball"), "ELE");
}

TEST(Trigger, DestroyingAnObjectGivesTheOtherSideItsLeaveAtOnce) {
    Corridor c;
    c.MoveTo(0.0f);
    c.MoveTo(0.1f);
    // Destruction waits for the end of the frame, so the ball still exists until the Tick below
    // has run.
    c.w.engine().Destroy(*c.ball);
    c.w.Tick(1, 0.001f);   // a frame without a step: the destruction at its end sends the leave
    EXPECT_EQ(c.zoneLog->With("Ball"), "ESL");
    EXPECT_EQ(c.zoneLog->heard.back().otherCollider, c.ballShape) << "the components still existed then";
    StepOnce(c.w, 3);
    EXPECT_EQ(c.zoneLog->With("Ball"), "ESL") << "and nothing later";
}

TEST(Trigger, DestroyingAColliderComponentLeavesAtTheNextStep) {
    Corridor c;
    c.MoveTo(0.0f);
    c.w.engine().Destroy(*c.ballShape);
    c.MoveTo(0.1f);   // destroyed at the end of this frame
    c.MoveTo(0.2f);
    // The step at 0.1 still finds the collider and gives the stay; the leave follows at 0.2. The
    // ball's object lives on, so it hears the leave too.
    EXPECT_EQ(c.zoneLog->With("Ball"), "ESL");
    EXPECT_EQ(c.zoneLog->heard.back().otherCollider, nullptr) << "the collider is gone";
    EXPECT_EQ(c.ballLog->With("Zone"), "ESL");
}

TEST(Trigger, TwoStaticCollidersNeverPair) {
    TestWorld w;
    w.EnablePhysics();
    SceneObject& a = Place(w, "A", Vec3(0.0f));
    AddBox(a, Vec3(2.0f), true);
    auto& logA = a.AddComponent<TriggerLog>();
    SceneObject& b = Place(w, "B", Vec3(0.5f, 0, 0));
    AddBox(b, Vec3(2.0f), false);
    SceneObject& c = Place(w, "C", Vec3(-0.5f, 0, 0));
    AddBox(c, Vec3(2.0f), true);
    StepOnce(w, 5);
    EXPECT_EQ(logA.Total(), 0);
}

TEST(Trigger, TwoSolidCollidersNeverPair) {
    Corridor c(false);
    for (float x = -2.0f; x <= 2.0f; x += 0.25f) c.MoveTo(x);
    EXPECT_EQ(c.zoneLog->Total(), 0);
}

TEST(Trigger, AFallingTriggerBodyPassesThroughTheFloorAndReportsIt) {
    TestWorld w;
    w.EnablePhysics();
    SceneObject& floor = Place(w, "Floor", Vec3(0, -0.5f, 0));
    AddBox(floor, Vec3(20, 1, 20));
    auto& floorLog = floor.AddComponent<TriggerLog>();
    SceneObject& note = Place(w, "Note", Vec3(0, 2, 0));
    note.AddComponent<Rigidbody>();
    AddBox(note, Vec3(1, 0.1f, 0.5f), true);
    auto& noteLog = note.AddComponent<TriggerLog>();
    // The note overlaps the floor while its centre is between 0.05 and -1.05, so one fall gives
    // one enter and one leave. Ending below -2 shows that it went right through.
    w.RunFor(2.0f, Step);
    EXPECT_LT(note.Position().y, -2.0f) << "a trigger passes through everything";
    EXPECT_EQ(noteLog.enters, 1);
    EXPECT_EQ(noteLog.leaves, 1);
    EXPECT_EQ(floorLog.enters, 1) << "both objects hear the pair";
    EXPECT_EQ(floorLog.stays, noteLog.stays);
}

TEST(Trigger, ATriggerOnAChildIsHeardByTheChildAndByTheBodysObject) {
    TestWorld w;
    w.EnablePhysics();
    SceneObject& zone = Place(w, "Zone", Vec3(0.0f));
    AddBox(zone, Vec3(2.0f), true);
    SceneObject& root = Place(w, "Root", Vec3(-5, 0, 0));
    auto& rb = root.AddComponent<Rigidbody>();
    rb.SetKinematic(true);
    auto& rootLog = root.AddComponent<TriggerLog>();
    // The child has no Rigidbody of its own, so its sphere belongs to the root's body and moves
    // with it.
    SceneObject& child = w.engine().CreateObject("Child", &root);
    auto& childSphere = AddSphere(child, 0.25f, true);
    auto& childLog = child.AddComponent<TriggerLog>();
    StepOnce(w);
    root.SetPosition(Vec3(0.0f));
    StepOnce(w);
    EXPECT_EQ(childLog.With("Zone"), "E");
    EXPECT_EQ(rootLog.With("Zone"), "E");
    // The root hears the contact, but selfCollider still names the child's sphere that made it.
    EXPECT_EQ(rootLog.heard.front().selfCollider, &childSphere);
}

TEST(Trigger, MixedBodyOfSolidAndTriggerCollidersReportsEachCollider) {
    TestWorld w;
    w.EnablePhysics();
    SceneObject& zone = Place(w, "Zone", Vec3(0.0f));
    AddBox(zone, Vec3(1.0f), true);
    auto& zoneLog = zone.AddComponent<TriggerLog>();
    SceneObject& body = Place(w, "Body", Vec3(0, 0, 0));
    auto& rb = body.AddComponent<Rigidbody>();
    // Without gravity the body stays at the origin, so both colliders overlap the zone in all
    // three steps.
    rb.SetUseGravity(false);
    auto& solid = AddBox(body, Vec3(0.5f));
    auto& sensor = AddSphere(body, 3.0f, true);
    StepOnce(w, 3);
    EXPECT_EQ(zoneLog.enters, 2) << "the solid box and the trigger sphere each pair with the zone";
    bool sawSolid = false, sawSensor = false;
    for (const Heard& h : zoneLog.heard) {
        sawSolid = sawSolid || h.otherCollider == &solid;
        sawSensor = sawSensor || h.otherCollider == &sensor;
    }
    EXPECT_TRUE(sawSolid && sawSensor);
}

TEST(Trigger, AContactThatSwitchesTheOtherColliderOffSkipsItsLaterContactsOfTheStep) {
    TestWorld w;
    w.EnablePhysics();
    // Two zones overlap the ball in the same step; the first to hear it switches the ball off.
    SceneObject& ball = Place(w, "Ball", Vec3(-5, 0, 0));
    auto& rb = ball.AddComponent<Rigidbody>();
    rb.SetKinematic(true);
    auto& shape = AddSphere(ball, 0.5f);
    auto& ballLog = ball.AddComponent<TriggerLog>();
    struct Cutter : Cloneable<Cutter> {
        void OnTriggerEnter(const TriggerContact& c) override {
            if (c.otherCollider) c.otherCollider->SetEnabled(false);
        }
    };
    SceneObject& a = Place(w, "A", Vec3(0.0f));
    AddBox(a, Vec3(1.0f), true);
    a.AddComponent<Cutter>();
    auto& logA = a.AddComponent<TriggerLog>();
    SceneObject& b = Place(w, "B", Vec3(0.5f, 0, 0));
    AddBox(b, Vec3(1.0f), true);
    auto& logB = b.AddComponent<TriggerLog>();
    StepOnce(w);
    // Zone A spans -0.5 to 0.5 and zone B 0 to 1, so a ball at 0.25 with radius 0.5 reaches both
    // in the same step.
    ball.SetPosition(Vec3(0.25f, 0, 0));
    StepOnce(w);
    EXPECT_FALSE(shape.IsEnabled());
    EXPECT_EQ(logA.enters + logB.enters, 1) << "one zone heard the ball, the other never will";
    StepOnce(w);
    const int leaves = logA.leaves + logB.leaves;
    EXPECT_EQ(leaves, 1) << "the pair that entered leaves; the one that never entered does not";
    EXPECT_EQ(ballLog.enters, ballLog.leaves);
}

TEST(Trigger, ManyPairsAreTrackedWithoutMixingThemUp) {
    TestWorld w;
    w.EnablePhysics();
    std::vector<TriggerLog*> logs;
    for (int i = 0; i < 20; ++i) {
        // The zones are 3 apart and 1 wide, so the ball touches one at a time. The extra 0.03
        // keeps the ends of each touching range between the ball's 0.1 steps, where rounding
        // cannot change the count.
        SceneObject& zone = Place(w, ("Zone" + std::to_string(i)).c_str(), Vec3(static_cast<float>(i) * 3.0f + 0.03f, 0, 0));
        AddBox(zone, Vec3(1.0f), true);
        logs.push_back(&zone.AddComponent<TriggerLog>());
    }
    SceneObject& ball = Place(w, "Ball", Vec3(-3, 0, 0));
    ball.AddComponent<Rigidbody>().SetKinematic(true);
    AddSphere(ball, 0.25f);
    // The last position is -3 + 62 = 59, past 57.78 where the twentieth zone is left, so that zone
    // gets its leave as well.
    for (int s = 0; s <= 20 * 30 + 20; ++s) {
        // Worked out from s each time, so that rounding errors do not add up over 620 moves.
        ball.SetPosition(Vec3(-3.0f + 0.1f * static_cast<float>(s), 0, 0));
        StepOnce(w);
    }
    for (TriggerLog* log : logs) {
        EXPECT_EQ(log->enters, 1);
        EXPECT_EQ(log->leaves, 1);
        // Around the first zone, at 0.03, the touching positions are -0.7 to 0.7, which makes the
        // 15.
        EXPECT_EQ(log->stays, 14) << "touching from 0.72 before the zone to 0.78 past it: 15 steps, the first an enter";
    }
}

}  // namespace
}  // namespace eng::test
