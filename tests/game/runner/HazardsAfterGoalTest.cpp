// The stretch between the run's goal and the offer: the goal switches the spawner off and its
// hazard routines go on, so tax notes and bombs still come, are cut or blown up, and go.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/core/Stats.h"
#include "game/runner/MoneySpawner.h"
#include "tests/game/runner/HazardScene.h"
#include "tests/support/HeapCount.h"

namespace game::test {
namespace {

constexpr float Frame = eng::test::TestWorld::FrameTime;

// One showing of a hazard copy, from the frame it is seen until it is gone.
struct Flight {
    eng::Ref<eng::SceneObject> object;
    const eng::SceneObject* copy = nullptr;
    std::string name;
    double shown = 0.0, cut = -1.0, gone = -1.0;
};

// Every tax note, bomb and pair of halves that comes after the goal is one of the copies the
// spawner made when it started, handed out only once it is back (one flight per hand-out, none
// lost), and goes when a destroy would have taken it: an uncut hazard 5 s after it came, a cut
// tax note at the end of its frame and its halves 3 s later. Once each copy has served, handing
// them out and taking them back allocates nothing.
TEST(HazardsAfterGoal, TheyComeFromTheSpawnersCopiesAndGoBackToThem) {
    HazardWorld w;
    w.SetRunMoney(1.0e9f);
    eng::SceneObject& point = w.world.Spawn("SpawnPoint");
    point.SetPosition(eng::Vec3(0.0f, -5.0f, 0.0f));
    eng::SceneObject& bombPoint = w.world.Spawn("BombPoint");
    bombPoint.SetPosition(eng::Vec3(6.0f, -5.0f, 0.0f));
    auto& spawner = w.world.Spawn("MoneySpawner").AddComponent<MoneySpawner>();
    spawner.taxTemplate = w.taxTemplate;
    spawner.bombTemplate = w.bombTemplate;
    spawner.spawnPoints.push_back(&point);
    spawner.bombSpawnPoints.push_back(&bombPoint);
    w.world.Tick();   // the spawner starts and makes its copies

    const std::set<std::string> names = {w.taxTemplate->Name() + "(Clone)", w.taxSliced->Name() + "(Clone)",
                                         w.bombTemplate->Name() + "(Clone)"};
    auto madeCopies = [&] {
        std::set<const eng::SceneObject*> made;
        const eng::Scene& scene = w.world.engine().ActiveScene();
        for (std::size_t i = 0; i < scene.RootCount(); ++i)
            if (names.count(scene.Root(i).Name())) made.insert(&scene.Root(i));
        return made;
    };
    const std::set<const eng::SceneObject*> copies = madeCopies();
    ASSERT_EQ(copies.size(), 6u) << "two of each, before play";

    spawner.StartRoutine(spawner.SpawnTax());
    spawner.StartRoutine(spawner.SpawnBomb());
    spawner.SetEnabled(false);   // the goal is reached
    const int64_t taxesBefore = eng::Stats::Get("spawned.Tax"), bombsBefore = eng::Stats::Get("spawned.Bomb");

    std::vector<Flight> flights;
    int taxFlights = 0, bombFlights = 0;
    uint64_t allocations = 0;
    const double start = w.world.engine().Time().time;
    constexpr double WarmUp = 60.0, Counted = 120.0;
    while (w.world.engine().Time().time - start < WarmUp + Counted) {
        const bool counting = w.world.engine().Time().time - start >= WarmUp;
        const uint64_t before = eng::test::HeapAllocations();
        w.world.Tick();
        if (counting) allocations += eng::test::HeapAllocations() - before;
        const double now = w.world.engine().Time().time;
        for (Flight& f : flights)
            if (f.gone < 0.0 && !f.object) f.gone = now;
        std::vector<eng::SceneObject*> fresh;
        w.world.engine().VisitActiveObjects([&](eng::SceneObject& o) {
            if (!names.count(o.Name())) return false;
            for (const Flight& f : flights)
                if (f.gone < 0.0 && f.object.Get() == &o) return false;
            fresh.push_back(&o);
            return false;
        });
        for (eng::SceneObject* o : fresh) {
            EXPECT_TRUE(copies.count(o)) << o->Name() << " at " << now - start << " s is not one of the spawner's copies";
            flights.push_back(Flight{o, o, o->Name(), now});
            if (o->GetComponent<Tax>()) {
                // Every other tax note is cut as it comes; its halves are the next flight.
                if (taxFlights++ % 2 == 0) {
                    w.blade->SetPosition(o->Position() + eng::Vec3(3.0f, 0.0f, 0.0f));
                    w.Cut(*o);
                    flights.back().cut = now;
                }
            } else if (o->GetComponent<Bomb>()) {
                if (bombFlights++ % 2 == 0) {
                    w.blade->SetPosition(o->Position() + eng::Vec3(3.0f, 0.0f, 0.0f));
                    w.Cut(*o);
                    flights.back().cut = now;
                }
            }
        }
    }

    EXPECT_EQ(madeCopies(), copies) << "play made no new copies and lost none";
    EXPECT_EQ(taxFlights, eng::Stats::Get("spawned.Tax") - taxesBefore) << "one flight per tax note handed out";
    EXPECT_EQ(bombFlights, eng::Stats::Get("spawned.Bomb") - bombsBefore) << "one flight per bomb handed out";
    EXPECT_GE(taxFlights, 12);
    EXPECT_GE(bombFlights, 12);
    const std::string halvesName = w.taxSliced->Name() + "(Clone)";
    int halves = 0, taxCuts = 0;
    for (const Flight& f : flights) {
        halves += f.name == halvesName;
        taxCuts += f.cut >= 0.0 && f.name == w.taxTemplate->Name() + "(Clone)";
        if (f.gone < 0.0) continue;   // still out when the run ended
        const double life = f.gone - f.shown;
        if (f.name == halvesName) {
            EXPECT_NEAR(life, Tax::HalvesLifetime, 2 * Frame) << "halves shown at " << f.shown - start;
        } else if (f.cut >= 0.0 && f.name == w.taxTemplate->Name() + "(Clone)") {
            EXPECT_NEAR(life, Frame, Frame / 2) << "a cut tax note goes at the end of its frame";
        } else {
            EXPECT_NEAR(life, 5.0, 2 * Frame) << f.name << " shown at " << f.shown - start;
        }
    }
    EXPECT_GE(halves, taxCuts - 1) << "a pair of halves for each cut tax note (the last cut may end the run)";
    EXPECT_LE(halves, taxCuts);
    EXPECT_EQ(allocations, 0u) << "handing out and taking back the copies allocates nothing";
}

}  // namespace
}  // namespace game::test
