// The bomb: one explosion (shake, push, 30 percent, fireball, hidden, gone 5 s later) and the
// removal of the pile piece by piece for as long as the bomb lives.
#include <gtest/gtest.h>

#include <vector>

#include "engine/physics/PhysicsWorld.h"
#include "game/frame/SettingsKeys.h"
#include "tests/game/runner/HazardScene.h"

namespace game::test {
namespace {

// n plain pieces listed in the pile, as the cut pieces list themselves.
std::vector<eng::SceneObject*> FillPile(HazardWorld& w, int n) {
    std::vector<eng::SceneObject*> pieces;
    for (int i = 0; i < n; ++i) {
        eng::SceneObject& piece = w.world.Spawn("Piece" + std::to_string(i));
        w.gManager->slicedMoneyList.emplace_back(&piece);
        pieces.push_back(&piece);
    }
    return pieces;
}

// Matches by address and doesn't follow the pointers, so pieces may name objects that have already
// been destroyed; those are no longer visited and drop out of the count. The visitor returns false
// to keep the visit going to the last object.
int Alive(const std::vector<eng::SceneObject*>& pieces, const eng::Engine& engine) {
    int n = 0;
    engine.VisitActiveObjects([&](eng::SceneObject& o) {
        for (eng::SceneObject* p : pieces) n += &o == p;
        return false;
    });
    return n;
}

// One world serves all the cases, so each sets the money again and cuts a new bomb. The loss is a
// share of what is there: 333 loses 99.9 and keeps 233.1, and zero stays zero rather than going
// negative.
TEST(Bomb, AnExplosionTakesThirtyPercentOfTheRunsMoney) {
    struct Case {
        float before;
        float after;
    };
    const Case cases[] = {{1000.0f, 700.0f}, {0.0f, 0.0f}, {333.0f, 233.1f}, {1.0f, 0.7f}};
    HazardWorld w;
    for (const Case& c : cases) {
        w.SetRunMoney(c.before);
        // No tick separates the cut from the checks, so the money must be taken and stored within
        // the contact call itself.
        w.Cut(w.MakeBomb());
        EXPECT_NEAR(w.money->currentMoney, c.after, 1e-3f) << "from " << c.before;
        EXPECT_NEAR(w.world.store().GetFloat(SettingsKeys::CurrentMoney), c.after, 1e-3f) << "stored, from " << c.before;
    }
}

TEST(Bomb, ItExplodesOnceShakingTheCameraShowingTheFireballAndHidingItself) {
    HazardWorld w;
    w.SetRunMoney(1000.0f);
    eng::SceneObject& bomb = w.MakeBomb();
    // Both effects are fetched before the cut and read after it. That holds because the exploded
    // bomb is only hidden at first, with its children still there.
    auto& fireball = *bomb.FindChild(Bomb::FireballName)->GetComponent<eng::ParticleEffect>();
    auto& spark = *bomb.FindChild("Spark")->GetComponent<eng::ParticleEffect>();
    ASSERT_TRUE(spark.IsPlaying());
    EXPECT_FALSE(fireball.IsPlaying());

    w.Cut(bomb);
    w.Cut(bomb);   // the same step's second contact
    EXPECT_EQ(w.rig->noise.amplitudeGain, Bomb::ShakeIntensity);
    EXPECT_FLOAT_EQ(CameraShake::Instance->shakeTimerTotal, Bomb::ShakeSeconds);
    EXPECT_FALSE(bomb.GetComponent<eng::SphereCollider>()->IsEnabled());
    EXPECT_FALSE(bomb.GetComponent<eng::MeshRenderer>()->IsEnabled());
    EXPECT_TRUE(fireball.IsPlaying());
    EXPECT_FALSE(spark.IsPlaying()) << "the fuse goes out with the bomb";
    w.world.Tick(10);
    w.Cut(bomb);   // a late contact
    // Three contacts have arrived by now, and the money shows one loss: a second would have left
    // 490, a third 343. The single failure haptic says the same.
    EXPECT_FLOAT_EQ(w.money->currentMoney, 700.0f);
    EXPECT_EQ(w.Failures(), 1);

    // The ticks above and these 4.8 s stay short of the 5 s delay, and the next 0.3 s carry the
    // clock past it, which brackets the moment of removal from both sides.
    w.world.RunFor(4.8f);
    EXPECT_EQ(w.LiveCopies("Bomb"), 1);
    w.world.RunFor(0.3f);
    EXPECT_EQ(w.LiveCopies("Bomb"), 0) << "gone 5 s after the explosion";
}

TEST(Bomb, ItPushesTheBodiesInReachAwayAndUpAndLeavesTheOthers) {
    HazardWorld w;
    eng::SceneObject& bomb = w.MakeBomb();
    bomb.GetComponent<Bomb>()->radius = 5.0f;
    // Builds a body at a place with a chosen number of colliders, because the push is applied per
    // collider found and not per body.
    auto body = [&](const char* name, eng::Vec3 at, int colliders, bool kinematic = false) -> eng::Rigidbody& {
        eng::SceneObject& o = w.world.Spawn(name);
        o.SetPosition(at);
        auto& rb = o.AddComponent<eng::Rigidbody>();
        rb.SetKinematic(kinematic);
        for (int i = 0; i < colliders; ++i) o.AddComponent<eng::SphereCollider>().SetRadius(0.2f);
        return rb;
    };
    const eng::Vec3 p = bomb.Position();
    eng::Rigidbody& near = body("Near", p + eng::Vec3(2.0f, 0.0f, 0.0f), 1);
    eng::Rigidbody& twice = body("TwoColliders", p + eng::Vec3(-2.0f, 0.0f, 0.0f), 2);
    eng::Rigidbody& far = body("Far", p + eng::Vec3(0.0f, 6.0f, 0.0f), 1);
    eng::Rigidbody& fixed = body("Kinematic", p + eng::Vec3(0.0f, -2.0f, 0.0f), 1, true);
    eng::SceneObject& wall = w.world.Spawn("Wall");   // a collider without a body of its own
    wall.SetPosition(p + eng::Vec3(0.0f, 1.0f, 0.0f));
    wall.AddComponent<eng::BoxCollider>();
    w.world.Tick();
    // The tick above may have moved the bomb, so it is stopped and put back at p, the point from
    // which the distances and the expected direction are worked out.
    bomb.GetComponent<eng::Rigidbody>()->SetVelocity(eng::Vec3(0.0f));
    bomb.SetPosition(p);

    w.Cut(bomb);
    w.world.Tick(2);   // the push acts over the next physics step
    // The push comes from 3 units below the bomb: away from it and upward.
    const eng::Vec3 from = p - eng::Vec3(0.0f, Bomb::UpwardsModifier, 0.0f);
    const eng::Vec3 expectedDir = glm::normalize(near.Position() - from);
    // Force times step over mass: at 2 of 5 units the falloff leaves 0.6 of 1000, and 600 over
    // 0.02 s gives 12 divided by the mass. The distance is the one to the bomb itself; the lowered
    // point, about 3.6 units off, sets only the direction.
    const float expectedSpeed = 1000.0f * (1.0f - 2.0f / 5.0f) * 0.02f / near.Mass();
    EXPECT_NEAR(glm::length(glm::normalize(near.Velocity()) - expectedDir), 0.0f, 0.02f);
    EXPECT_NEAR(glm::length(near.Velocity()), expectedSpeed, expectedSpeed * 0.05f);
    EXPECT_GT(twice.Velocity().y, 0.0f);
    EXPECT_LT(twice.Velocity().x, 0.0f);
    // Both bodies are built alike, so the first one's expected speed serves here too; two
    // colliders double it.
    EXPECT_NEAR(glm::length(twice.Velocity()), 2.0f * expectedSpeed, expectedSpeed * 0.1f)
        << "pushed once for each collider in reach";
    EXPECT_EQ(far.Velocity(), eng::Vec3(0.0f));
    // This body is within reach at 2 units, so its zero velocity comes from being kinematic, not
    // from distance.
    EXPECT_EQ(fixed.Velocity(), eng::Vec3(0.0f));
}

TEST(Bomb, ItRemovesThePilePieceByPieceAndClearsTheListWhenItReachesTheEnd) {
    HazardWorld w;
    std::vector<eng::SceneObject*> pieces = FillPile(w, 30);
    w.gManager->slicedMoneyList[3] = nullptr;   // a piece already gone takes its turn all the same
    // The vector must match the list's live entries: 29 pieces remain to be counted, and the first
    // removal leaves 28.
    pieces.erase(pieces.begin() + 3);
    eng::SceneObject& bomb = w.MakeBomb();
    w.world.engine().Destroy(bomb, 4.0f);   // the spawner's timer: made 1 s before the cut

    w.Cut(bomb);
    w.world.Tick();
    EXPECT_EQ(Alive(pieces, w.world.engine()), 28) << "the first piece goes at once";
    w.world.RunFor(1.0f);
    const int afterOneSecond = Alive(pieces, w.world.engine());
    // A turn comes about every 0.1 s, so 11 or 12 have passed by now. One was spent on the null
    // entry, which leaves 19 or 18 of the 29.
    EXPECT_GE(afterOneSecond, 18);
    EXPECT_LE(afterOneSecond, 19);
    // A piece cut in the meantime joins the list and is reached too.
    eng::SceneObject& late = w.world.Spawn("Late");
    w.gManager->slicedMoneyList.emplace_back(&late);
    // With the late piece the list has 31 entries, about 3.1 s of turns, so the walk reaches the
    // end before the 4 s timer takes the bomb.
    w.world.RunFor(2.1f);
    EXPECT_EQ(Alive(pieces, w.world.engine()), 0);
    w.world.Tick();
    EXPECT_TRUE(w.gManager->slicedMoneyList.empty());
    int lateAlive = 0;
    w.world.engine().VisitActiveObjects([&](eng::SceneObject& o) {
        lateAlive += &o == &late;
        return false;
    });
    EXPECT_EQ(lateAlive, 0);
}

TEST(Bomb, ARemovalCutShortByTheBombsEndLeavesTheRestListed) {
    HazardWorld w;
    std::vector<eng::SceneObject*> pieces = FillPile(w, 60);
    eng::SceneObject& bomb = w.MakeBomb();
    w.world.engine().Destroy(bomb, 4.0f);
    w.Cut(bomb);
    w.world.RunFor(6.0f);
    // The 4 s timer comes before the explosion's own 5 s and ends the walk: about 40 turns at 0.1
    // s each, with one either way allowed. Living the full 5 s would have removed about 50.
    const int removed = 60 - Alive(pieces, w.world.engine());
    EXPECT_GE(removed, 39);
    EXPECT_LE(removed, 41);
    // Removed pieces keep their entries until a walk reaches the end and clears the whole list, so
    // the size is still the full 60.
    EXPECT_EQ(w.gManager->slicedMoneyList.size(), 60u) << "left uncleared";
}

TEST(Bomb, TwoBombsOverOnePileRemoveItAndClearIt) {
    HazardWorld w;
    std::vector<eng::SceneObject*> pieces = FillPile(w, 20);
    eng::SceneObject& first = w.MakeBomb(eng::Vec3(-1.0f, 0.0f, 0.0f));
    eng::SceneObject& second = w.MakeBomb(eng::Vec3(1.0f, 0.0f, 0.0f));
    w.Cut(first);
    // Twenty pieces take about 2 s, so after half a second the first bomb is still at work and the
    // second one's walk overlaps it on the same list.
    w.world.RunFor(0.5f);
    w.Cut(second);
    w.world.RunFor(2.5f);
    EXPECT_EQ(Alive(pieces, w.world.engine()), 0);
    EXPECT_TRUE(w.gManager->slicedMoneyList.empty());
    EXPECT_EQ(w.Failures(), 2);
}

TEST(Bomb, AnEmptyPileIsClearedAtOnce) {
    HazardWorld w;
    eng::SceneObject& bomb = w.MakeBomb();
    // Cleared after the bomb is made, so that only lines written by the explosion can fail the
    // check below.
    w.world.log().Clear();
    w.Cut(bomb);
    w.world.Tick();
    EXPECT_TRUE(w.gManager->slicedMoneyList.empty());
    EXPECT_TRUE(w.world.log().Lines().empty());
}

// What the scene lacks costs only its own part of the explosion, with one line in the log.
TEST(Bomb, AMissingShakeOrRunControllerLogsOneLineAndTheRestOfTheExplosionHappens) {
    struct Case {
        const char* what;
        HazardSetup setup;
        const char* logged;
    };
    const Case cases[] = {
        {"no camera shake", HazardSetup{.cameraShake = false}, "no CameraShake"},
        {"no run controller", HazardSetup{.runController = false}, "no GManager"},
    };
    for (const Case& c : cases) {
        // The setup is fixed when the world is built, so each case needs a world of its own.
        HazardWorld w(c.setup);
        w.SetRunMoney(1000.0f);
        eng::SceneObject& bomb = w.MakeBomb();
        w.world.log().Clear();
        w.Cut(bomb);
        w.world.RunFor(0.5f);
        EXPECT_EQ(w.world.log().Count("Bomb"), 1u) << c.what;
        EXPECT_TRUE(w.world.log().Contains(c.logged)) << c.what;
        EXPECT_FLOAT_EQ(w.money->currentMoney, 700.0f) << c.what;
        EXPECT_FALSE(bomb.GetComponent<eng::MeshRenderer>()->IsEnabled()) << c.what;
        EXPECT_EQ(w.Failures(), 1) << c.what;
    }
}

TEST(Bomb, ABombWithoutItsFireballLogsOneLineAndDoesNotExplode) {
    HazardWorld w;
    w.SetRunMoney(1000.0f);
    eng::SceneObject& bomb = w.MakeBomb();
    w.world.engine().Destroy(*bomb.FindChild(Bomb::FireballName));
    // The destroy takes effect by the end of a frame; without this tick the contact could still
    // find the fireball.
    w.world.Tick();
    w.world.log().Clear();
    w.Cut(bomb);
    w.world.Tick();
    EXPECT_EQ(w.world.log().Count("Bomb"), 1u);
    EXPECT_TRUE(w.world.log().Contains(Bomb::FireballName));
    // Money, collider, mesh and haptics are all untouched, so the fireball must be looked up
    // before the explosion changes anything.
    EXPECT_FLOAT_EQ(w.money->currentMoney, 1000.0f);
    EXPECT_TRUE(bomb.GetComponent<eng::SphereCollider>()->IsEnabled());
    EXPECT_TRUE(bomb.GetComponent<eng::MeshRenderer>()->IsEnabled());
    EXPECT_EQ(w.Failures(), 0);
}

}  // namespace
}  // namespace game::test
