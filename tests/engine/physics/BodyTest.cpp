// Rigid bodies: flight under gravity after an impulse, force modes, the explosion push,
// drag, kinematic bodies following their object, teleports, enabling and disabling, scale.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/engine/physics/PhysicsKit.h"

namespace eng::test {
namespace {

// Follows a launch step by step and compares its highest point with the closed formulas v * v / 2g
// for height and v / g for time.
TEST(Body, ImpulseOfThirteenOnMassOneReachesTheBallisticHeight) {
    TestWorld w;
    w.EnablePhysics();
    SceneObject& note = Place(w, "Note", Vec3(0.0f));
    auto& rb = note.AddComponent<Rigidbody>();
    AddBox(note, Vec3(1.0f, 0.5f, 0.6f), true);   // a note: a trigger on a dynamic body
    rb.AddForce(Vec3(0, 13, 0), ForceMode::Impulse);
    EXPECT_NEAR(rb.Velocity().y, 13.0f, 1e-5f) << "an impulse acts at once";
    float top = 0.0f, topTime = 0.0f;
    // 150 steps of 0.02 s cover 3 s; the top comes after about 1.33 s, so the loop sees both the
    // rise and the fall.
    for (int i = 0; i < 150; ++i) {
        StepOnce(w);
        if (note.Position().y > top) {
            top = note.Position().y;
            topTime = static_cast<float>(w.engine().Time().fixedTime);
        }
    }
    const float ballistic = 13.0f * 13.0f / (2.0f * 9.81f);   // 8.61
    // Fixed steps do not trace the exact parabola: half a step's travel at launch speed is 13 *
    // 0.02 / 2 = 0.13, which the tolerance has to allow.
    EXPECT_NEAR(top, ballistic, 0.2f);
    EXPECT_NEAR(topTime, 13.0f / 9.81f, 0.03f);
    EXPECT_NEAR(note.Position().x, 0.0f, 1e-5f);
}

TEST(Body, LaunchFollowsTheObjectsOwnUpAxis) {
    TestWorld w;
    w.EnablePhysics();
    SceneObject& note = Place(w, "Note", Vec3(0.0f));
    note.SetRotation(EulerDegrees(0, 0, 30));
    auto& rb = note.AddComponent<Rigidbody>();
    rb.SetUseGravity(false);
    AddBox(note, Vec3(1.0f), true);
    // 650 * 0.02 is an impulse of 13. Up() is the object's turned axis, here about (-0.5, 0.87,
    // 0).
    rb.AddForce(note.Up() * 650.0f * Step, ForceMode::Impulse);
    StepOnce(w, 10);
    const Vec3 travelled = note.Position();
    // With gravity off the path is straight and the speed constant: 13 * 10 * 0.02 = 2.6 units
    // from the origin.
    EXPECT_NEAR(glm::length(travelled), 13.0f * 10 * Step, 1e-3f);
    EXPECT_NEAR(glm::dot(glm::normalize(travelled), EulerDegrees(0, 0, 30) * Vec3(0, 1, 0)), 1.0f, 1e-5f);
}

// Mass 2 tells the modes apart: Force and Impulse are divided by it, Acceleration and
// VelocityChange are not.
TEST(Body, ForceModesChangeVelocityAsTheyShould) {
    TestWorld w;
    w.EnablePhysics();
    SceneObject& o = Place(w, "Body", Vec3(0.0f));
    auto& rb = o.AddComponent<Rigidbody>();
    rb.SetMass(2.0f);
    rb.SetUseGravity(false);
    AddSphere(o, 0.5f);
    StepOnce(w);
    rb.AddForce(Vec3(10, 0, 0), ForceMode::Force);          // over one step: 10 * 0.02 / 2
    rb.AddForce(Vec3(0, 10, 0), ForceMode::Acceleration);   // over one step: 10 * 0.02
    EXPECT_EQ(rb.Velocity(), Vec3(0.0f)) << "forces wait for the step";
    StepOnce(w);
    EXPECT_NEAR(rb.Velocity().x, 0.1f, 1e-5f);
    EXPECT_NEAR(rb.Velocity().y, 0.2f, 1e-5f);
    StepOnce(w);
    EXPECT_NEAR(rb.Velocity().x, 0.1f, 1e-5f) << "a force lasts one step";
    rb.AddForce(Vec3(0, 0, 4), ForceMode::Impulse);
    rb.AddForce(Vec3(0, 0, 1), ForceMode::VelocityChange);
    // Read without a step in between, as both act at once: 4 / 2 from the impulse plus 1 from the
    // velocity change.
    EXPECT_NEAR(rb.Velocity().z, 3.0f, 1e-5f);
}

TEST(Body, ExplosionPushesAwayFromTheCentreAndFallsOffLinearly) {
    TestWorld w;
    w.EnablePhysics();
    auto body = [&](const char* name, Vec3 at) -> Rigidbody& {
        SceneObject& o = Place(w, name, at);
        auto& rb = o.AddComponent<Rigidbody>();
        rb.SetUseGravity(false);
        // Triggers, so the bodies do not push each other and the explosion alone moves them.
        AddBox(o, Vec3(0.1f), true);
        return rb;
    };
    Rigidbody& near = body("Near", Vec3(0.25f, 0, 0));
    Rigidbody& far = body("Far", Vec3(0, -0.5f, 0));
    Rigidbody& out = body("Out", Vec3(0, 0, 1.5f));
    Rigidbody& edge = body("Edge", Vec3(1.0f, 0, 0));
    StepOnce(w);
    // With a step of 0.02 this is 1, so near should gain 0.75 * 0.02 = 0.015 and far 0.5 * 0.02 =
    // 0.01.
    const float s = Step * 50.0f;   // the push a cut note gives its pieces
    // No mode is passed, and the push then acts as a force: the velocities change in the step that
    // follows.
    for (Rigidbody* rb : {&near, &far, &out, &edge}) rb->AddExplosionForce(s, Vec3(0.0f), 1.0f, 0.0f);
    StepOnce(w);
    // As a force over one step on mass 1: dv = s * (1 - d / r) * dt.
    EXPECT_NEAR(near.Velocity().x, s * 0.75f * Step, 1e-6f);
    EXPECT_NEAR(near.Velocity().y, 0.0f, 1e-7f);
    EXPECT_NEAR(far.Velocity().y, -s * 0.5f * Step, 1e-6f) << "away from the centre";
    EXPECT_EQ(out.Velocity(), Vec3(0.0f)) << "beyond the radius";
    // At d = r the factor 1 - d / r is exactly 0, so the comparison needs no tolerance.
    EXPECT_EQ(edge.Velocity(), Vec3(0.0f)) << "at the radius";
    EXPECT_NEAR(near.Velocity().x / far.Velocity().y, -1.5f, 1e-4f) << "linear fall-off";
}

TEST(Body, ExplosionUpwardModifierLiftsWhatItPushes) {
    TestWorld w;
    w.EnablePhysics();
    SceneObject& o = Place(w, "Piece", Vec3(0.5f, 0, 0));
    auto& rb = o.AddComponent<Rigidbody>();
    rb.SetUseGravity(false);
    AddBox(o, Vec3(0.1f));
    rb.AddExplosionForce(1000.0f, Vec3(0.0f), 500.0f, 3.0f, ForceMode::Impulse);
    const Vec3 v = rb.Velocity();
    // The fall-off uses the distance to the real centre, 0.5, which gives 999. Measured from the
    // lowered point, about 3.04 away, it would give about 994 and fail.
    EXPECT_NEAR(glm::length(v), 1000.0f * (1.0f - 0.5f / 500.0f), 1e-2f);
    // The direction does use the lowered point: from (0, -3, 0) to (0.5, 0, 0) is (0.5, 3, 0), a
    // slope of 6.
    EXPECT_NEAR(v.y / v.x, 3.0f / 0.5f, 1e-4f) << "from a point 3 below the centre";
    StepOnce(w);
    EXPECT_GT(o.Position().y, 0.0f);
}

TEST(Body, DragShrinksVelocityByOneOverOnePlusDragTimesStep) {
    TestWorld w;
    w.EnablePhysics();
    SceneObject& o = Place(w, "Body", Vec3(0.0f));
    auto& rb = o.AddComponent<Rigidbody>();
    rb.SetUseGravity(false);
    rb.SetDrag(2.0f);
    rb.SetAngularDrag(0.0f);
    AddSphere(o, 0.5f);
    rb.SetVelocity(Vec3(10, 0, 0));
    StepOnce(w);
    // One step gives 10 / 1.04, about 9.615.
    EXPECT_NEAR(rb.Velocity().x, 10.0f / (1.0f + 2.0f * Step), 1e-3f);
    StepOnce(w, 49);
    // Fifty steps in all give about 1.41. A true exponential decay would give 10 * exp(-2), about
    // 1.35, which the tolerance rejects.
    EXPECT_NEAR(rb.Velocity().x, 10.0f * std::pow(1.0f + 2.0f * Step, -50.0f), 1e-2f);
}

TEST(Body, GravityOffAndFrozenRotation) {
    TestWorld w;
    w.EnablePhysics();
    SceneObject& o = Place(w, "Body", Vec3(0, 5, 0));
    auto& rb = o.AddComponent<Rigidbody>();
    rb.SetUseGravity(false);
    rb.SetFreezeRotation(true);
    AddBox(o, Vec3(1.0f));
    rb.SetAngularVelocity(Vec3(0, 0, 5));
    // Both ways of starting a spin are tried, a set velocity and a torque, and neither may turn
    // the frozen body.
    rb.AddTorque(Vec3(3, 0, 0), ForceMode::Impulse);
    StepOnce(w, 20);
    EXPECT_EQ(o.Position(), Vec3(0, 5, 0));
    // q and -q are the same rotation, so the dot product may be 1 or -1; abs accepts both.
    EXPECT_NEAR(std::abs(glm::dot(o.Rotation(), IdentityQuat())), 1.0f, 1e-6f);
    // Switching gravity off for one body leaves the world's own gravity as it was.
    EXPECT_EQ(w.physics()->Gravity(), Vec3(0, -9.81f, 0));
}

TEST(Body, ASettledBodyRestsOnAStaticFloorAndSleeps) {
    TestWorld w;
    w.EnablePhysics();
    // Centred at -0.5 and 1 thick, the floor has its top at y = 0, so a resting unit box has its
    // centre at 0.5.
    SceneObject& floor = Place(w, "Floor", Vec3(0, -0.5f, 0));
    AddBox(floor, Vec3(20, 1, 20));
    SceneObject& box = Place(w, "Box", Vec3(0, 2, 0));
    auto& rb = box.AddComponent<Rigidbody>();
    AddBox(box, Vec3(1.0f));
    // The fall of 1.5 units takes about 0.55 s; the rest of the 4 s is for settling and falling
    // asleep.
    w.RunFor(4.0f, Step);
    EXPECT_NEAR(box.Position().y, 0.5f, 0.02f);
    EXPECT_TRUE(rb.IsSleeping());
    rb.WakeUp();
    EXPECT_FALSE(rb.IsSleeping());
}

TEST(Body, ScaleAppliesToTheShape) {
    TestWorld w;
    w.EnablePhysics();
    SceneObject& floor = Place(w, "Floor", Vec3(0, -0.5f, 0));
    AddBox(floor, Vec3(20, 1, 20));
    SceneObject& box = Place(w, "Box", Vec3(0, 3, 0));
    box.SetLocalScale(Vec3(1, 2, 1));
    box.AddComponent<Rigidbody>();
    AddBox(box, Vec3(1.0f));
    w.RunFor(3.0f, Step);
    EXPECT_NEAR(box.Position().y, 1.0f, 0.02f) << "a unit box scaled 2 in y stands 2 high";
    box.SetLocalScale(Vec3(1, 4, 1));   // scaled during play: the shape follows
    w.RunFor(3.0f, Step);
    // The centre was at 1 and the half height is now 2, so the box starts 1 unit deep in the floor
    // and has to be pushed up to 2.
    EXPECT_NEAR(box.Position().y, 2.0f, 0.05f);
}

TEST(Body, KinematicBodyFollowsItsObjectAndPushesDynamicOnes) {
    TestWorld w;
    w.EnablePhysics();
    SceneObject& pusher = Place(w, "Pusher", Vec3(-3, 0, 0));
    auto& k = pusher.AddComponent<Rigidbody>();
    k.SetKinematic(true);
    AddBox(pusher, Vec3(1.0f));
    SceneObject& ball = Place(w, "Ball", Vec3(0, 0, 0));
    auto& rb = ball.AddComponent<Rigidbody>();
    rb.SetUseGravity(false);
    AddSphere(ball, 0.5f);
    StepOnce(w);
    for (int i = 0; i < 100; ++i) {
        pusher.SetPosition(pusher.Position() + Vec3(0.05f, 0, 0));   // 2.5 units per second
        StepOnce(w);
    }
    EXPECT_NEAR(pusher.Position().x, 2.0f, 1e-4f) << "a kinematic body goes where its object is";
    // Half the box plus the ball's radius is 1, so touching centres are 1 apart; 0.9 leaves room
    // for a slight overlap.
    EXPECT_GT(ball.Position().x, pusher.Position().x + 0.9f) << "and pushes what is in its way";
    // Nobody set this velocity: it comes from the object's moves, 0.05 per step of 0.02 s.
    EXPECT_NEAR(k.Velocity().x, 2.5f, 1e-3f);
    k.AddForce(Vec3(100, 0, 0), ForceMode::Impulse);
    EXPECT_NEAR(k.Velocity().x, 2.5f, 1e-3f) << "forces do not move kinematic bodies";
}

TEST(Body, TeleportingADynamicBodyKeepsItsVelocity) {
    TestWorld w;
    w.EnablePhysics();
    SceneObject& o = Place(w, "Body", Vec3(0.0f));
    auto& rb = o.AddComponent<Rigidbody>();
    rb.SetUseGravity(false);
    AddSphere(o, 0.5f, true);
    rb.SetVelocity(Vec3(1, 0, 0));
    StepOnce(w);
    rb.SetPosition(Vec3(10, 10, 0));
    StepOnce(w);
    // The step after the teleport adds 1 * 0.02 to the new place. The jump itself must not count
    // as speed.
    EXPECT_NEAR(o.Position().x, 10.0f + Step, 1e-5f);
    EXPECT_NEAR(o.Position().y, 10.0f, 1e-5f);
    EXPECT_NEAR(rb.Velocity().x, 1.0f, 1e-6f);
}

TEST(Body, DisablingOrDeactivatingTakesTheBodyOutAndBackIn) {
    TestWorld w;
    PhysicsWorld& physics = w.EnablePhysics();
    SceneObject& o = Place(w, "Body", Vec3(0, 10, 0));
    auto& rb = o.AddComponent<Rigidbody>();
    auto& box = AddBox(o, Vec3(1.0f));
    StepOnce(w, 10);
    EXPECT_EQ(physics.Stats().bodies, 1);
    EXPECT_EQ(box.AttachedRigidbody(), &rb);
    const float y = o.Position().y;
    o.SetActive(false);
    StepOnce(w, 10);
    EXPECT_EQ(physics.Stats().bodies, 0);
    EXPECT_EQ(o.Position().y, y) << "an inactive object does not fall";
    o.SetActive(true);
    StepOnce(w, 10);
    EXPECT_LT(o.Position().y, y);
    // Ten steps of falling give about -1.96 and twenty about -3.92, so -3 is passed only if the
    // first ten still count.
    EXPECT_LT(rb.Velocity().y, -3.0f) << "the velocity it had is kept across the pause";
    rb.SetEnabled(false);
    StepOnce(w);
    EXPECT_EQ(physics.Stats().bodies, 0);
    EXPECT_EQ(box.AttachedRigidbody(), nullptr) << "without its body the collider is static";
    const float still = o.Position().y;
    StepOnce(w, 5);
    EXPECT_EQ(o.Position().y, still);
}

TEST(Body, MakingABodyKinematicStopsIt) {
    TestWorld w;
    w.EnablePhysics();
    SceneObject& o = Place(w, "Body", Vec3(0, 10, 0));
    auto& rb = o.AddComponent<Rigidbody>();
    AddBox(o, Vec3(1.0f), true);
    StepOnce(w, 10);
    rb.SetKinematic(true);
    StepOnce(w);
    // Taken one step after the switch, so the ten steps that follow compare against a body already
    // kinematic.
    const float y = o.Position().y;
    StepOnce(w, 10);
    EXPECT_EQ(o.Position().y, y);
    EXPECT_EQ(rb.Velocity(), Vec3(0.0f));
    rb.SetKinematic(false);
    rb.AddForce(Vec3(0, 13, 0), ForceMode::Impulse);
    StepOnce(w);
    // About 12.8. Had the earlier fall of about -1.96 come back, this would be near 10.8.
    EXPECT_NEAR(rb.Velocity().y, 13.0f - 9.81f * Step, 1e-4f) << "a fresh launch from rest";
}

// The children have colliders but no Rigidbody of their own, so both boxes belong to the root's
// body and must move as one rigid piece.
TEST(Body, CollidersOnChildrenJoinTheirParentsBody) {
    TestWorld w;
    w.EnablePhysics();
    SceneObject& floor = Place(w, "Floor", Vec3(0, -0.5f, 0));
    AddBox(floor, Vec3(20, 1, 20));
    SceneObject& root = Place(w, "Root", Vec3(0, 3, 0));
    auto& rb = root.AddComponent<Rigidbody>();
    SceneObject& left = w.engine().CreateObject("Left", &root);
    left.SetLocalPosition(Vec3(-1, 0, 0));
    auto& leftBox = AddBox(left, Vec3(1.0f));
    SceneObject& right = w.engine().CreateObject("Right", &root);
    right.SetLocalPosition(Vec3(1, 0, 0));
    AddBox(right, Vec3(1.0f));
    EXPECT_EQ(leftBox.AttachedRigidbody(), &rb);
    w.RunFor(3.0f, Step);
    EXPECT_NEAR(root.Position().y, 0.5f, 0.03f) << "a dumbbell of two boxes rests flat";
    EXPECT_NEAR(left.Position().y, 0.5f, 0.03f);
    EXPECT_NEAR(std::abs(glm::dot(root.Rotation(), IdentityQuat())), 1.0f, 1e-3f);
    // The floor has no Rigidbody on it or above it, so a collider added there stays static.
    EXPECT_EQ(AddBox(floor, Vec3(1.0f)).AttachedRigidbody(), nullptr);
}

}  // namespace
}  // namespace eng::test
