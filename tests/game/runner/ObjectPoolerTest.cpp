// The ring-queue pools: building, hand-out order, recycling, failures.
#include <gtest/gtest.h>

#include "engine/frame/Engine.h"
#include "engine/core/Stats.h"
#include "game/frame/Denominations.h"
#include "game/runner/ObjectPooler.h"
#include "tests/game/runner/RunnerFixture.h"

namespace game {
namespace {

using test::RunnerSetup;
using test::RunnerWorld;

// Lets the pooler build its queues on the first tick, then calls SpawnFromPool and reads the
// outcome from the queues in poolDictionary, the spawner's moneys list and the fixture's record of
// hand-outs. A hand-out takes the front copy, places and activates it and puts it at the back, so
// repeated calls go round the ring even while the copies are in use. Pools are changed before the
// first tick, because later changes would miss the build. Calls meant to fail run inside the
// engine's Guard, so the test can go on and count the log lines.
int ActiveCopiesOf(eng::Engine& engine, const std::string& name) {
    int n = 0;
    engine.VisitActiveObjects([&](eng::SceneObject& o) {
        if (o.Name() == name + "(Clone)") ++n;
        return false;
    });
    return n;
}

TEST(ObjectPooler, BuildsEveryPoolInactiveWhenItStarts) {
    RunnerWorld w(RunnerSetup{.notesPerPool = 4});
    EXPECT_EQ(ObjectPooler::Instance.Get(), w.scene.pooler) << "set when the pooler is created";
    w.world.Tick();
    // One queue per denomination; the fixture's count of notes applies to each of them.
    ASSERT_EQ(w.scene.pooler->poolDictionary.size(), 9u);
    for (auto& [tag, queue] : w.scene.pooler->poolDictionary) {
        EXPECT_EQ(queue.Count(), 4u) << tag;
        for (std::size_t i = 0; i < queue.Count(); ++i) {
            eng::SceneObject* copy = queue.At(i);
            ASSERT_NE(copy, nullptr);
            EXPECT_FALSE(copy->IsActiveSelf()) << tag;
            EXPECT_EQ(copy->Parent(), nullptr) << "copies are top-level objects";
        }
    }
    EXPECT_EQ(w.scene.pooler->moneySpawner.Get(), w.scene.spawner);
}

TEST(ObjectPooler, APoolOfOneHandsOutTheSameCopyAtEachNewPlace) {
    RunnerWorld w(RunnerSetup{.notesPerPool = 1});
    w.world.Tick();
    ObjectPooler& pooler = *w.scene.pooler;
    eng::SceneObject* first = pooler.SpawnFromPool("TenDollar", eng::Vec3(1, 2, 0), eng::IdentityQuat());
    eng::Quat turned = eng::EulerDegrees(0, 0, 10);
    // The copy is still active from the first call, so this hand-out has to move and turn an
    // object in use, without waiting for it to be switched off.
    eng::SceneObject* second = pooler.SpawnFromPool("TenDollar", eng::Vec3(-3, 4, 0), turned);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first, second);
    EXPECT_TRUE(second->IsActiveSelf());
    EXPECT_NEAR(second->Position().x, -3.0f, 1e-5f);
    EXPECT_NEAR(second->Position().y, 4.0f, 1e-5f);
    EXPECT_NEAR(eng::ToEulerDegrees(second->Rotation()).z, 10.0f, 1e-3f);
    // Two records for one object: the callback follows the hand-out, not a change from inactive to
    // active.
    ASSERT_EQ(w.handOuts.size(), 2u) << "the pooled-object callback runs on every hand-out";
    EXPECT_EQ(w.handOuts[1].object, first);
    ASSERT_EQ(w.scene.spawner->moneys.size(), 2u);
    EXPECT_EQ(w.scene.spawner->moneys[0].Get(), first);
    EXPECT_EQ(w.scene.spawner->moneys[1].Get(), first) << "listed again on each hand-out";
}

TEST(ObjectPooler, AFullPoolRecyclesTheCopyHandedOutLongestAgo) {
    RunnerWorld w(RunnerSetup{.notesPerPool = 3});
    w.world.Tick();
    ObjectPooler& pooler = *w.scene.pooler;
    std::vector<eng::SceneObject*> out;
    // Seven hand-outs from three copies go 0, 1, 2, 0, 1, 2, 0. The first copy therefore ends at x
    // = 6, the place of the last call, and the second is next in line at the front.
    for (int i = 0; i < 7; ++i)
        out.push_back(pooler.SpawnFromPool("OneDollar", eng::Vec3(float(i), 0, 0), eng::IdentityQuat()));
    EXPECT_NE(out[0], out[1]);
    EXPECT_NE(out[1], out[2]);
    EXPECT_EQ(out[3], out[0]) << "every copy still flies: the oldest one is taken away";
    EXPECT_EQ(out[4], out[1]);
    EXPECT_EQ(out[6], out[0]);
    EXPECT_NEAR(out[0]->Position().x, 6.0f, 1e-5f) << "moved to the newest spawn point";
    const auto& moneys = w.scene.spawner->moneys;
    ASSERT_EQ(moneys.size(), 7u);
    // The list keeps hand-out order with repeats, so its entries match the returned pointers one
    // for one.
    for (int i = 0; i < 7; ++i) EXPECT_EQ(moneys[std::size_t(i)].Get(), out[std::size_t(i)]) << i;
    EXPECT_EQ(pooler.poolDictionary.find("OneDollar")->second.At(0), out[1]) << "the front is the oldest";
}

// An unknown tag and an empty pool both fail the same way: one log line, nothing activated,
// nothing listed, and the caller's step stops there.
TEST(ObjectPooler, AHandOutFromAMissingOrEmptyPoolFailsWithALogLine) {
    struct Case {
        const char* tag;
        const char* logged;
    };
    for (Case c : {Case{"TwentyDollar", "no pool tagged \"TwentyDollar\""}, Case{"Empty", "pool \"Empty\" is empty"}}) {
        RunnerWorld w(RunnerSetup{.notesPerPool = 2});
        // A pool of zero copies is still built and gets its tag, so it fails at the hand-out with
        // a message of its own and not as an unknown tag.
        w.scene.pooler->pools.push_back(Pool{"Empty", w.scene.taxTemplate, 0});
        w.world.Tick();
        eng::Engine& engine = w.world.engine();
        // Stays false only if the failure leaves the lambda at the call. A hand-out that merely
        // returned null would let the next statement run and set it.
        bool rest = false;
        engine.Guard(*w.scene.pooler, "test", [&] {
            w.scene.pooler->SpawnFromPool(c.tag, eng::Vec3(0), eng::IdentityQuat());
            rest = true;
        });
        EXPECT_FALSE(rest) << c.tag << ": the rest of the calling step is skipped";
        EXPECT_EQ(w.world.log().Count(c.logged), 1u) << c.tag;
        EXPECT_TRUE(w.scene.spawner->moneys.empty()) << c.tag;
        EXPECT_TRUE(w.handOuts.empty()) << c.tag;
        for (const char* tag : DenominationTags) EXPECT_EQ(ActiveCopiesOf(engine, tag), 0) << tag;
    }
}

TEST(ObjectPooler, ASecondPoolWithTheSameTagStopsTheBuildThere) {
    RunnerWorld w(RunnerSetup{.notesPerPool = 1});
    auto& pools = w.scene.pooler->pools;
    // The duplicate goes in at index 2, after OneDollar and TwoDollar. Pools are built in list
    // order, so those two are ready when the build stops, and FiveDollar, now behind the
    // duplicate, is never reached.
    pools.insert(pools.begin() + 2, Pool{"OneDollar", w.scene.taxTemplate, 1});
    w.world.Tick();
    EXPECT_EQ(w.world.log().Count("two pools are tagged \"OneDollar\""), 1u);
    EXPECT_EQ(w.scene.pooler->poolDictionary.size(), 2u) << "the pools before the duplicate exist, none after";
    EXPECT_TRUE(w.scene.pooler->poolDictionary.contains("TwoDollar"));
    EXPECT_FALSE(w.scene.pooler->poolDictionary.contains("FiveDollar"));
}

TEST(ObjectPooler, ADestroyedPooledCopyFailsItsTurnInsteadOfCrashing) {
    RunnerWorld w(RunnerSetup{.notesPerPool = 1});
    w.world.Tick();
    eng::SceneObject* copy = w.scene.pooler->SpawnFromPool("OneDollar", eng::Vec3(0), eng::IdentityQuat());
    w.world.engine().Destroy(*copy);
    // The tick lets the destruction finish, so the queue is left with an entry whose object is
    // gone.
    w.world.Tick();
    // With one copy per pool the next turn falls on the destroyed one. Guard takes the failure,
    // and the log line tells it apart from a missing or an empty pool.
    w.world.engine().Guard(*w.scene.pooler, "test",
                           [&] { w.scene.pooler->SpawnFromPool("OneDollar", eng::Vec3(0), eng::IdentityQuat()); });
    EXPECT_EQ(w.world.log().Count("was destroyed"), 1u);
}

}  // namespace
}  // namespace game
