// The money spawner: the gate, the wave timer and wave routines, the denomination draw, the
// upgrades and the tax and bomb routines.
#include <gtest/gtest.h>

#include <cstdint>
#include <set>

#include "engine/frame/Engine.h"
#include "engine/core/Stats.h"
#include "game/frame/Denominations.h"
#include "game/frame/SettingsKeys.h"
#include "engine/physics/Rigidbody.h"
#include "game/runner/Bomb.h"
#include "game/runner/MoneySpawner.h"
#include "tests/game/runner/RunnerFixture.h"

namespace game {
namespace {

using test::RunnerSetup;
using test::RunnerWorld;
// One tick of the test world. A wait can end only on a frame, so the time bounds below allow for
// lateness in multiples of it.
constexpr float Frame = eng::test::TestWorld::FrameTime;

int LightPulses(RunnerWorld& w) { return w.world.haptics().Count(eng::HapticKind::LightImpact); }

TEST(MoneySpawner, WaitsForTheStartTapAndTheEndOfTheTutorial) {
    struct Case {
        bool tapped;
        int tutorial;   // -1: key absent
    };
    // The value 2 appears only without the tap. With the tap, the key is absent, 0 or 1, so an
    // unfinished tutorial has to hold the spawner by itself.
    for (Case c : {Case{false, 2}, Case{true, -1}, Case{true, 0}, Case{true, 1}, Case{false, 0}}) {
        RunnerWorld w;
        // A negative case leaves the key unwritten, which keeps "never stored" apart from a stored
        // 0.
        if (c.tutorial >= 0) w.world.store().SetInt(SettingsKeys::TutorialShowed, c.tutorial);
        w.scene.spawner->isGameStart = c.tapped;
        w.world.RunFor(20.0f);
        MoneySpawner& s = *w.scene.spawner;
        EXPECT_FALSE(s.started) << c.tapped << " " << c.tutorial;
        EXPECT_EQ(s.time, 0.0f) << "the wave timer holds";
        EXPECT_TRUE(s.moneys.empty());
        EXPECT_EQ(w.LiveCopies("Opening") + w.LiveCopies("Tax") + w.LiveCopies("Bomb"), 0);
        // A hazard that came at 14 s would have left at 19 s, so the live count above could miss
        // it. The pulse count also covers what has come and gone.
        EXPECT_EQ(w.world.haptics().Count(eng::HapticKind::SoftImpact), 0);
    }
}

TEST(MoneySpawner, WaveSizeOneLaunchesTheStartDenominationEverySpawnTime) {
    RunnerWorld w;
    w.world.Tick();
    // Walks the scene roots by name, so it finds the hidden copy too, while LiveCopies reads 0 for
    // it until it is shown.
    auto openingCopies = [&] {
        int n = 0;
        const eng::Scene& scene = w.world.engine().ActiveScene();
        for (std::size_t i = 0; i < scene.RootCount(); ++i) n += scene.Root(i).Name() == "Opening(Clone)";
        return n;
    };
    EXPECT_EQ(openingCopies(), 1) << "the opening copy is made, hidden, when the spawner starts";
    EXPECT_EQ(w.LiveCopies("Opening"), 0);
    w.OpenGate();
    w.world.Tick();
    // Stepping the clock back by the tick just run lets the first gap be held to the same bounds
    // as the later ones.
    const double opened = w.world.engine().Time().time - Frame;   // the frame in which the gate opened
    EXPECT_TRUE(w.scene.spawner->started);
    EXPECT_EQ(w.LiveCopies("Opening"), 1) << "the opening copy comes at once";
    EXPECT_EQ(openingCopies(), 1) << "it is the copy made when the spawner started";
    EXPECT_TRUE(w.handOuts.empty());
    // Three intervals of 2.75 s end at 8.25 s and a fourth would end at 11 s, so 9 s holds exactly
    // three notes with room for late frames. It also outlasts the opening copy's 5 s.
    w.world.RunFor(9.0f);
    ASSERT_EQ(w.handOuts.size(), 3u);
    double previous = opened;
    for (const auto& h : w.handOuts) {
        EXPECT_EQ(h.tag, "OneDollar") << "never upgraded: one-dollar notes only";
        double gap = h.time - previous;
        EXPECT_GT(gap, 2.75 - 1e-6);
        EXPECT_LT(gap, 2.75 + 2 * Frame) << "the first frame past the interval";
        previous = h.time;
    }
    EXPECT_EQ(LightPulses(w), 3) << "a light pulse per note";
    EXPECT_EQ(w.LiveCopies("Opening"), 0) << "the opening copy is gone 5 s later";
}

TEST(MoneySpawner, AClosingGatePausesLaunchingWithTheTimerHeld) {
    RunnerWorld w;
    w.OpenGate();
    // Stops short of the 2.75 s interval, so nothing has left yet. After the pause, 1 s more
    // brings the timer to about 3 s and one note leaves; a timer set back to zero would reach 1 s
    // and launch none, and one that kept running would have launched during the pause.
    w.world.RunFor(2.0f);
    w.scene.spawner->isGameStart = false;
    float held = w.scene.spawner->time;
    w.world.RunFor(5.0f);
    EXPECT_EQ(w.scene.spawner->time, held);
    EXPECT_TRUE(w.handOuts.empty());
    w.scene.spawner->isGameStart = true;
    w.world.RunFor(1.0f);
    EXPECT_EQ(w.handOuts.size(), 1u);
}

// The ten waves, started by hand: when each note leaves, counted from the wave's start.
TEST(MoneySpawner, EachWaveRoutineLaunchesItsNotesOnTime) {
    using Starter = eng::Routine (MoneySpawner::*)();
    struct Case {
        const char* name;
        Starter start;
        // Expected launch offsets in seconds from the wave's start. The length of the list is also
        // the expected note count.
        std::vector<double> at;
        // When the routine should be over, used in the failure text. The check itself is that
        // nothing runs after 3 s, which is past the longest end of 2.6 s.
        double ends;
    };
    // A wave ends one more wait after its last note, as with 0.15 and then 0.3 in the first row.
    // TwoAndOneSpawn is the exception and ends with its last note at 1.3.
    const Case cases[] = {
        {"TwoMoneySpawnNonDelay", &MoneySpawner::TwoMoneySpawnNonDelay, {0, 0.15}, 0.3},
        {"TwoMoneySpawnDelayed", &MoneySpawner::TwoMoneySpawnDelayed, {0, 1.2}, 2.4},
        {"ThreeMoneySpawnDelayed", &MoneySpawner::ThreeMoneySpawnDelayed, {0, 0.75, 1.5}, 2.25},
        {"TwoAndOneSpawn", &MoneySpawner::TwoAndOneSpawn, {0, 0.15, 1.3}, 1.3},
        {"ThreeSpawnNonDelay", &MoneySpawner::ThreeSpawnNonDelay, {0, 0.15, 0.3}, 0.45},
        {"OneAndTwoSpawn", &MoneySpawner::OneAndTwoSpawn, {0, 1, 1.15}, 1.3},
        {"FourSpawnDelayed", &MoneySpawner::FourSpawnDelayed, {0, 0.65, 1.3, 1.95}, 2.6},
        {"FourSpawnNonDelay", &MoneySpawner::FourSpawnNonDelay, {0, 0.1, 0.2, 0.3}, 0.4},
        {"OneAndThreeSpawn", &MoneySpawner::OneAndThreeSpawn, {0, 1, 1.15, 1.3}, 1.45},
        {"TwoAndTwoSpawn", &MoneySpawner::TwoAndTwoSpawn, {0, 0.15, 1.55, 1.7}, 1.85},
    };
    for (const Case& c : cases) {
        RunnerWorld w;
        // Lets the spawner start while the gate stays closed, so the wave timer adds no notes and
        // the hand-outs all come from the routine started by hand.
        w.world.Tick();
        MoneySpawner& s = *w.scene.spawner;
        const double t0 = w.world.engine().Time().time;
        s.StartRoutine((s.*c.start)());
        w.world.RunFor(3.0f);
        ASSERT_EQ(w.handOuts.size(), c.at.size()) << c.name;
        for (std::size_t i = 0; i < c.at.size(); ++i) {
            double offset = w.handOuts[i].time - t0;
            // Each wait ends at the first frame that has reached it.
            EXPECT_GE(offset, c.at[i] - 1e-4) << c.name << " note " << i;
            // Note i comes after i waits, and each may overrun by up to a frame, so the lateness
            // adds up. Note 0 gets no slack: it has to leave inside StartRoutine, before the next
            // tick.
            EXPECT_LE(offset, c.at[i] + double(i) * Frame + 1e-4) << c.name << " note " << i;
        }
        // This count covers the engine's routines, not just the wave, so the tax and bomb routines
        // must not be running either. The closed gate sees to that.
        EXPECT_EQ(w.world.engine().Routines().RunningCount(), 0u) << c.name << " ends by " << c.ends;
    }
}

// Which routines a wave size starts, told apart by their note count and first gap.
TEST(MoneySpawner, WaveSizesStartTheirWavesAtTheirIntervals) {
    struct Case {
        int size;
        float interval;
    };
    for (Case c : {Case{2, 2.75f}, Case{3, 3.5f}, Case{4, 4.5f}}) {
        RunnerWorld w;
        // Has to be stored before the first tick, by which the spawner has read it into
        // upgradeMoneyCount.
        w.world.store().SetInt(SettingsKeys::UpgradeMoneyCount, c.size);
        w.OpenGate();
        w.world.Tick();
        MoneySpawner& s = *w.scene.spawner;
        EXPECT_EQ(s.upgradeMoneyCount, c.size);
        // A wave begins in the frame whose main step resets the timer.
        std::vector<double> waveStarts;
        // Runs for the length of 20 intervals. Waves start slightly late, so a little under 20
        // fit, and the check below asks for 18.
        for (int frame = 0; frame < int(c.interval * 20.0f / Frame); ++frame) {
            float before = s.time;
            double now = w.world.engine().Time().time + Frame;   // the clock of the frame about to run
            w.world.Tick();
            // A timer that reads less after the tick than before it was reset during that tick,
            // which marks a new wave.
            if (s.time < before) waveStarts.push_back(now);
        }
        ASSERT_GE(waveStarts.size(), 18u) << c.size;
        for (std::size_t k = 1; k < waveStarts.size(); ++k) {
            double gap = waveStarts[k] - waveStarts[k - 1];
            EXPECT_GT(gap, c.interval - 1e-4) << c.size;
            EXPECT_LT(gap, c.interval + 2 * Frame) << c.size;
        }
        std::vector<std::vector<double>> waves(waveStarts.size());
        for (const auto& h : w.handOuts) {
            // Finds the last wave begun at or before the note; the tolerance keeps a note launched
            // in a wave's own first frame with that wave. Waves don't overlap: the latest note of
            // a four-note wave is due at 1.95 s, well inside the 4.5 s interval.
            std::size_t k = 0;
            while (k + 1 < waveStarts.size() && waveStarts[k + 1] <= h.time + 1e-6) ++k;
            waves[k].push_back(h.time - waveStarts[k]);
        }
        std::set<long> firstGaps;
        // The last wave is left out because the run may stop before all its notes are out.
        for (std::size_t k = 0; k + 1 < waves.size(); ++k) {
            EXPECT_EQ(waves[k].size(), std::size_t(c.size)) << "size " << c.size << " wave " << k;
            // Rounding to twentieths of a second absorbs small lateness, so one kind of wave gives
            // one value: a first gap of 0.15 s becomes 3 and one of 1.2 s becomes 24.
            if (waves[k].size() > 1) firstGaps.insert(std::lround(waves[k][1] * 20.0));
        }
        EXPECT_GE(firstGaps.size(), 2u) << "size " << c.size << ": the draw picks different waves";
        if (c.size == 3) {
            EXPECT_EQ(w.world.log().Count("Random"), waveStarts.size()) << "one log line per wave";
        }
    }
}

TEST(MoneySpawner, AStoredWaveSizeOutsideOneToFourLaunchesNothing) {
    for (int size : {0, 5, -1}) {
        RunnerWorld w;
        w.world.store().SetInt(SettingsKeys::UpgradeMoneyCount, size);
        w.OpenGate();
        w.world.RunFor(15.0f);
        EXPECT_TRUE(w.handOuts.empty()) << size;
        // The gate did open, so it is the stored size that keeps the notes back.
        EXPECT_TRUE(w.scene.spawner->started);
    }
}

TEST(MoneySpawner, TheDrawStaysWithinTheBoughtDenominations) {
    for (int upgrade : {0, 1, 4, 8}) {
        RunnerWorld w;
        w.world.store().SetInt(SettingsKeys::MoneyUpgrade, upgrade);
        w.world.Tick();
        MoneySpawner& s = *w.scene.spawner;
        EXPECT_EQ(s.updradeCount, upgrade);
        std::set<std::string> seen;
        // Over the nine tags of the top upgrade, 600 even draws would give about 67 of each, so a
        // bought one is very unlikely to be missed by chance.
        for (int i = 0; i < 600; ++i) {
            // Despite its name this draws a denomination into moneyTag and leaves the upgrade
            // level alone. MoneyUpgradeCount is what raises the level.
            s.MoneyUpgrade();
            seen.insert(s.moneyTag);
        }
        // Level n allows the first n + 1 tags: level 0 gives one, level 8 gives nine.
        std::set<std::string> allowed(DenominationTags.begin(), DenominationTags.begin() + upgrade + 1);
        EXPECT_EQ(seen, allowed) << "upgrade " << upgrade << ": every bought denomination, nothing above";
    }
}

TEST(MoneySpawner, UpgradesStoreOneStepAndStopAtTheirLimits) {
    RunnerWorld w;
    w.world.Tick();
    MoneySpawner& s = *w.scene.spawner;
    eng::SettingsStore& store = w.world.store();
    // With nothing stored the wave size is 1, so the first upgrade gives 2 and the third reaches
    // the limit of 4. The store is compared after each step, since each must be written at once.
    for (int i = 2; i <= 4; ++i) {
        s.MoneyCreateDelayUpgrade();
        EXPECT_EQ(s.upgradeMoneyCount, i);
        EXPECT_EQ(store.GetInt(SettingsKeys::UpgradeMoneyCount), i);
    }
    // The denomination level starts at 0, so eight upgrades reach its limit.
    for (int i = 1; i <= 8; ++i) {
        s.MoneyUpgradeCount();
        EXPECT_EQ(s.updradeCount, i);
        EXPECT_EQ(store.GetInt(SettingsKeys::MoneyUpgrade), i);
    }
    // One call beyond each limit, which must change neither the fields nor the store.
    s.MoneyCreateDelayUpgrade();
    s.MoneyUpgradeCount();
    EXPECT_EQ(s.upgradeMoneyCount, 4);
    EXPECT_EQ(s.updradeCount, 8);
    EXPECT_EQ(store.GetInt(SettingsKeys::UpgradeMoneyCount), 4) << "nothing changes at the top";
    EXPECT_EQ(store.GetInt(SettingsKeys::MoneyUpgrade), 8);
}

// A damaged store's largest count once overflowed (UBSan) on the next wave-size upgrade.
TEST(MoneySpawner, TheLargestStoredWaveSizeStaysWhereItIs) {
    RunnerWorld w;
    w.world.store().SetInt(SettingsKeys::UpgradeMoneyCount, INT32_MAX);
    w.world.Tick();
    MoneySpawner& s = *w.scene.spawner;
    s.MoneyCreateDelayUpgrade();
    // The value is neither raised nor pulled back to the limit of 4.
    EXPECT_EQ(s.upgradeMoneyCount, INT32_MAX);
    EXPECT_EQ(w.world.store().GetInt(SettingsKeys::UpgradeMoneyCount), INT32_MAX);
}

// Tax notes and bombs: each of the two routines on its own random clock.
TEST(MoneySpawner, TaxNotesAndBombsComeEveryTenToFourteenSecondsUntilFinish) {
    for (uint64_t seed : {1u, 2u, 3u, 4u}) {
        RunnerWorld w(RunnerSetup{}, seed);
        w.OpenGate();
        w.world.Tick();
        const double opened = w.world.engine().Time().time;
        struct Seen {
            double created = -1, destroyed = -1;
        } tax, bomb;
        // Notes the first frame with a live copy and the first one after that without; -1 means
        // not yet. Later copies change nothing.
        auto watch = [&](const char* name, Seen& s) {
            int n = w.LiveCopies(name);
            double now = w.world.engine().Time().time;
            if (n > 0 && s.created < 0) s.created = now;
            if (n == 0 && s.created >= 0 && s.destroyed < 0) s.destroyed = now;
        };
        // The latest first hazard comes at 14 s and goes at 19 s, so 20 s is enough to see both
        // ends of its stay.
        while (w.world.engine().Time().time - opened < 20.0) {
            w.world.Tick();
            watch("Tax", tax);
            watch("Bomb", bomb);
        }
        for (Seen s : {tax, bomb}) {
            EXPECT_GE(s.created - opened, 10.0 - 2 * Frame) << seed;
            EXPECT_LE(s.created - opened, 14.0 + 2 * Frame) << seed;
            EXPECT_NEAR(s.destroyed - s.created, 5.0, 2 * Frame) << seed << ": destroyed 5 s later";
        }
        EXPECT_GE(w.world.haptics().Count(eng::HapticKind::SoftImpact), 2);
        // Clearing finish lets each routine end after the wait that is running and one last object.
        w.scene.spawner->finish = false;
        // These counters carry on across worlds, so the checks compare differences.
        int64_t taxes = eng::Stats::Get("spawned.Tax"), bombs = eng::Stats::Get("spawned.Bomb");
        // Two waits take at most 28 s, so a routine that wrongly went round again would show a
        // second object within 30 s.
        w.world.RunFor(30.0f);
        EXPECT_EQ(eng::Stats::Get("spawned.Tax") - taxes, 1) << seed;
        EXPECT_EQ(eng::Stats::Get("spawned.Bomb") - bombs, 1) << seed;
        EXPECT_EQ(w.world.engine().Routines().RunningCount(), 0u);
    }
}

// Hazards come from copies made when the spawner starts and taken in turn: the third bomb is the
// first copy back, shown and launched anew, while a reference kept from its first flight reads
// as gone.
TEST(MoneySpawner, AHazardsCopyComesBackAsNewOnItsNextTurn) {
    RunnerWorld w;
    // The components go on the template before the spawner starts, because its copies are made
    // then. Without gravity, the speed read at the end is not worn down by falling.
    w.scene.bombTemplate->AddComponent<eng::Rigidbody>().SetUseGravity(false);
    w.scene.bombTemplate->AddComponent<Bomb>();
    w.OpenGate();
    std::vector<eng::SceneObject*> bombs;
    eng::Ref<eng::SceneObject> firstFlight;
    double firstShown = -1.0;
    // With at most 14 s between bombs the third is due by 42 s. The 60 s limit only keeps a
    // failing run from looping on.
    while (bombs.size() < 3 && w.world.engine().Time().time < 60.0) {
        w.world.Tick();
        w.world.engine().VisitActiveObjects([&](eng::SceneObject& o) {
            // Comparing with the last bomb alone records a flight once, however many frames it
            // lasts, and still lets the first copy be recorded again when it returns.
            if (o.Name() == "Bomb(Clone)" && (bombs.empty() || bombs.back() != &o)) {
                bombs.push_back(&o);
                if (bombs.size() == 1) {
                    firstFlight = &o;
                    firstShown = w.world.engine().Time().time;
                }
            }
            return false;
        });
    }
    ASSERT_EQ(bombs.size(), 3u);
    EXPECT_NE(bombs[1], bombs[0]);
    EXPECT_EQ(bombs[2], bombs[0]) << "the first copy serves again";
    // The same object is active again as bombs[2], yet the Ref stays empty: it follows one flight,
    // while the raw pointers follow the object.
    EXPECT_FALSE(firstFlight) << "its first flight ended as a destroy ends it";
    // Two waits of at least 10 s lie between the first and third bombs.
    EXPECT_GT(w.world.engine().Time().time - firstShown, 20.0);
    EXPECT_TRUE(bombs[2]->IsActiveInHierarchy());
    w.world.RunFor(0.3f);
    EXPECT_GT(bombs[2]->GetComponent<eng::Rigidbody>()->Velocity().y, 1.0f) << "launched anew";
}

// The run's goal switches the spawner off while its routines go on: a hazard out at that moment
// still goes 5 s after it came, and the next ones come and go on time.
TEST(MoneySpawner, HazardsOutWhenTheSpawnerIsSwitchedOffStillGoOnTime) {
    RunnerWorld w;
    w.OpenGate();
    eng::Ref<eng::SceneObject> bomb;
    double shown = -1.0;
    while (!bomb && w.world.engine().Time().time < 20.0) {
        w.world.Tick();
        w.world.engine().VisitActiveObjects([&](eng::SceneObject& o) {
            if (o.Name() == "Bomb(Clone)") bomb = &o;
            return bomb;
        });
        // Overwritten each tick, so it ends up as the time of the frame in which the bomb was
        // first seen.
        shown = w.world.engine().Time().time;
    }
    ASSERT_TRUE(bomb);
    w.world.RunFor(1.0f);
    // Switched off with the bomb 1 s into its flight, so about 4 s of its stay pass with the
    // spawner disabled.
    w.scene.spawner->SetEnabled(false);
    while (bomb && w.world.engine().Time().time - shown < 6.0) w.world.Tick();
    EXPECT_FALSE(bomb);
    EXPECT_NEAR(w.world.engine().Time().time - shown, 5.0, 2 * Frame);
    // The next ones, while it is off.
    struct Flight {
        eng::Ref<eng::SceneObject> bomb;
        double shown;
    };
    std::vector<Flight> flights;
    std::vector<double> lives;
    // The next bomb comes 10 to 14 s after the first and is gone by about 19 s, so at least one
    // full stay fits.
    while (w.world.engine().Time().time - shown < 35.0) {
        w.world.Tick();
        const double now = w.world.engine().Time().time;
        for (Flight& f : flights)
            if (f.shown >= 0.0 && !f.bomb) {
                lives.push_back(now - f.shown);
                // Marks the flight as counted, so its life is recorded once.
                f.shown = -1.0;
            }
        w.world.engine().VisitActiveObjects([&](eng::SceneObject& o) {
            if (o.Name() != "Bomb(Clone)") return false;
            bool known = false;
            // An ended flight's Ref no longer matches its object, so a copy that comes back counts
            // as a new flight.
            for (const Flight& f : flights) known = known || f.bomb.Get() == &o;
            if (!known) flights.push_back(Flight{&o, now});
            return false;
        });
    }
    ASSERT_GE(lives.size(), 1u) << "its routine goes on";
    for (double life : lives) EXPECT_NEAR(life, 5.0, 2 * Frame);
}

TEST(MoneySpawner, AnEmptySpawnPointListStopsOnlyWhatNeedsIt) {
    RunnerWorld w(RunnerSetup{.spawnPointCount = 0, .bombPointCount = 1});
    w.OpenGate();
    int64_t bombs = eng::Stats::Get("spawned.Bomb");
    // One bomb comes by 14 s and a second can't before 20 s, so the count below is exactly one.
    w.world.RunFor(15.0f);
    EXPECT_TRUE(w.handOuts.empty());
    EXPECT_GE(w.world.log().Count("spawnPoints is empty"), 1u);
    EXPECT_EQ(eng::Stats::Get("spawned.Bomb") - bombs, 1) << "the bombs have points of their own";
}

TEST(MoneySpawner, CountsLaunchedNotesByDenomination) {
    // The sum below is a total, not a difference, so counts left by earlier tests have to go
    // first.
    eng::Stats::Reset();
    RunnerWorld w;
    w.world.store().SetInt(SettingsKeys::UpgradeMoneyCount, 4);
    w.world.store().SetInt(SettingsKeys::MoneyUpgrade, 8);
    w.OpenGate();
    // At 4.5 s a wave, 60 s gives about 13 waves of four notes, or 52. The check for more than 40
    // leaves room for late frames and an unfinished last wave.
    w.world.RunFor(60.0f);
    int64_t total = 0;
    for (const char* tag : DenominationTags) total += eng::Stats::Get(std::string("launched.") + tag);
    EXPECT_EQ(total, int64_t(w.handOuts.size()));
    EXPECT_GT(total, 40);
}

}  // namespace
}  // namespace game
