// The pile of cut pieces: up to 90 thin boxes dropped on the floor come to rest and stay
// still, the same with the worker thread as without; a piece's collider goes off, trigger,
// solid, trigger as the runner's routines do.
#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "tests/engine/physics/PhysicsKit.h"

namespace eng::test {
namespace {

struct Pile {
    TestWorld w;
    std::vector<Rigidbody*> bodies;
    std::vector<SceneObject*> pieces;

    // count thin pieces (half extents 0.25 x 0.01 x 0.5) dropped from 1 to 4.6 units high over
    // a strip 4 x 1 of a wide floor, turned and thrown at random.
    explicit Pile(int count, uint32_t seed, const PhysicsSettings& settings = {}) {
        w.EnablePhysics(settings);
        SceneObject& floor = Place(w, "Floor", Vec3(0, -0.5f, 0));
        AddBox(floor, Vec3(40, 1, 40));
        std::mt19937 rng(seed);
        std::uniform_real_distribution<float> u(-1.0f, 1.0f);
        for (int i = 0; i < count; ++i) {
            SceneObject& piece = Place(w, "Piece", Vec3(u(rng) * 2.0f, 1.0f + 0.04f * static_cast<float>(i), u(rng) * 0.5f));
            piece.SetRotation(EulerDegrees(u(rng) * 90.0f, u(rng) * 180.0f, u(rng) * 90.0f));
            auto& rb = piece.AddComponent<Rigidbody>();
            rb.SetMass(0.3f);
            AddBox(piece, Vec3(0.5f, 0.02f, 1.0f));
            rb.SetVelocity(Vec3(u(rng) * 2.0f, u(rng) * 2.0f, u(rng) * 0.5f));
            bodies.push_back(&rb);
            pieces.push_back(&piece);
        }
    }
    bool AtRest(float speed) const {
        for (const Rigidbody* rb : bodies)
            if (!rb->IsSleeping() && glm::length(rb->Velocity()) > speed) return false;
        return true;
    }
};

class PileSeeds : public ::testing::TestWithParam<uint32_t> {};

// The worker thread takes a busy pile's split-impulse passes (where there is a second core to
// run it): every piece must end each step exactly where it does without it.
TEST(PileWorker, APileFallsTheSameToTheBitWithTheWorkerThreadAsWithout) {
    PhysicsSettings alone, helped;
    helped.workerThread = true;
    Pile one(90, 11, alone), two(90, 11, helped);
    for (int s = 0; s < 150; ++s) {
        StepOnce(one.w);
        StepOnce(two.w);
        for (std::size_t i = 0; i < one.pieces.size(); ++i) {
            const Vec3 a = one.pieces[i]->Position(), b = two.pieces[i]->Position();
            const Quat qa = one.pieces[i]->Rotation(), qb = two.pieces[i]->Rotation();
            ASSERT_EQ(0, std::memcmp(&a, &b, sizeof(a))) << "piece " << i << " at step " << s;
            ASSERT_EQ(0, std::memcmp(&qa, &qb, sizeof(qa))) << "piece " << i << " at step " << s;
        }
    }
}

TEST_P(PileSeeds, NinetyThinPiecesComeToRestWithinFiveSeconds) {
    Pile pile(90, GetParam());
    float restedAt = -1.0f;
    for (int s = 0; s < 250 && restedAt < 0.0f; ++s) {
        StepOnce(pile.w);
        if (s > 25 && pile.AtRest(0.05f)) restedAt = static_cast<float>(s + 1) * Step;
    }
    ASSERT_GT(restedAt, 0.0f) << "still moving after 5 s";
    int asleep = 0;
    for (const Rigidbody* rb : pile.bodies) asleep += rb->IsSleeping();
    RecordProperty("rested_at_s", std::to_string(restedAt));
    RecordProperty("asleep", asleep);
    // Resting means staying: nothing moves over the next two seconds.
    std::vector<Vec3> before;
    for (SceneObject* p : pile.pieces) before.push_back(p->Position());
    StepOnce(pile.w, 100);
    float drift = 0.0f, lowest = 1e9f;
    for (std::size_t i = 0; i < pile.pieces.size(); ++i) {
        drift = std::max(drift, glm::length(pile.pieces[i]->Position() - before[i]));
        lowest = std::min(lowest, pile.pieces[i]->Position().y);
    }
    EXPECT_LT(drift, 0.01f);
    // A piece lying flat has its centre 0.01 above the floor; the bottom of a deep stack sinks
    // in a little under the weight, never through.
    EXPECT_GT(lowest, -0.012f) << "a piece sank into the floor";
}

INSTANTIATE_TEST_SUITE_P(Physics, PileSeeds, ::testing::Values(1u, 2u, 3u, 4u, 5u, 6u));

TEST(Pile, AllAsleepCostsLittle) {
    Pile pile(90, 7);
    pile.w.RunFor(5.0f, Step);
    int asleep = 0;
    for (const Rigidbody* rb : pile.bodies) asleep += rb->IsSleeping();
    EXPECT_EQ(asleep, 90);
    EXPECT_EQ(pile.w.physics()->Stats().awakeBodies, 0);
}

TEST(Pile, APieceGoesOffTriggerSolidTriggerAsTheRunnerSwitchesIt) {
    TestWorld w;
    w.EnablePhysics();
    SceneObject& floor = Place(w, "Floor", Vec3(0, -0.5f, 0));
    AddBox(floor, Vec3(14, 1, 6));
    auto& floorLog = floor.AddComponent<TriggerLog>();
    SceneObject& piece = Place(w, "Piece", Vec3(0, 0.3f, 0));
    auto& rb = piece.AddComponent<Rigidbody>();
    auto& box = AddBox(piece, Vec3(0.5f, 0.02f, 1.0f));
    box.SetEnabled(false);
    rb.SetUseGravity(false);
    StepOnce(w, 5);
    EXPECT_EQ(floorLog.Total(), 0) << "collider off: nothing";

    box.SetTrigger(true);
    box.SetEnabled(true);
    rb.SetUseGravity(true);
    w.RunFor(0.3f, Step);   // a trigger sinks into the floor
    EXPECT_LT(piece.Position().y, 0.0f);
    EXPECT_EQ(floorLog.enters, 1);

    // Back above the floor and made solid: it lands and rests.
    rb.SetVelocity(Vec3(0.0f));
    piece.SetPosition(Vec3(0, 0.5f, 0));
    box.SetTrigger(false);
    w.RunFor(2.0f, Step);
    EXPECT_NEAR(piece.Position().y, 0.01f, 0.01f);
    EXPECT_EQ(floorLog.leaves, 1) << "two solid colliders are no pair";
    EXPECT_LT(glm::length(rb.Velocity()), 0.01f);

    // Made a trigger again (a full pile): it drops out through the floor.
    box.SetTrigger(true);
    w.RunFor(1.0f, Step);
    EXPECT_LT(piece.Position().y, -1.0f);
}

TEST(Pile, ASleepingPileWakesWhenAPieceLandsOnIt) {
    Pile pile(30, 9);
    pile.w.RunFor(5.0f, Step);
    ASSERT_TRUE(pile.AtRest(0.0f));
    SceneObject& drop = Place(pile.w, "Drop", Vec3(pile.pieces[0]->Position().x, 3, pile.pieces[0]->Position().z));
    drop.AddComponent<Rigidbody>().SetMass(0.3f);
    AddBox(drop, Vec3(0.5f, 0.02f, 1.0f));
    pile.w.RunFor(1.0f, Step);
    EXPECT_LT(drop.Position().y, 1.0f);
    EXPECT_GT(drop.Position().y, 0.0f) << "it landed on the pile, not through it";
}

}  // namespace
}  // namespace eng::test
