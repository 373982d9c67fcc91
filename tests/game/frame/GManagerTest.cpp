// The run controller: targets by level, the offer, the transition and the stepwise transfer.
#include <gtest/gtest.h>

#include "content/scenes/RunControllerContent.h"
#include "engine/frame/Engine.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "game/economy/MoneyManager.h"
#include "game/frame/GManager.h"
#include "game/frame/SettingsKeys.h"
#include "game/runner/MoneySpawner.h"
#include "tests/support/TestWorld.h"

namespace game::test {
namespace {

// Builds a small world around a real run controller and checks how it picks a target, offers the
// idle world and moves run money into the bank. The stored level and idle area are written before
// the scene loads, so the controller finds them when it starts. Most tests then take one path:
// earn money, tick so the controller reacts, click the transition button, let seconds pass, and
// compare the bank, the run money, the store and the target label.
struct RunWorld {
    explicit RunWorld(int level, int sceneTarget = 0, int idleArea = -1) {
        // Level 0 leaves the key unset, which is how a test gets a run that keeps the scene's own
        // target.
        if (level != 0) world.store().SetInt(SettingsKeys::Level, level);
        if (idleArea >= 0) world.store().SetInt(SettingsKeys::IdleArea, idleArea);
        world.LoadScene([&](eng::Engine& e, eng::Scene&) {
            money = &e.CreateObject("MoneyBar").AddComponent<MoneyManager>();
            spawner = &e.CreateObject("MoneySpawner").AddComponent<MoneySpawner>();
            // The level's own run controller, in a level whose runner is only its camera.
            content::RunnerLevel runner;
            runner.camera = &e.CreateObject("RunnerCamera").AddComponent<eng::Camera>();
            content::RunnerInterface noInterface;
            gm = &content::BuildRunController(e, runner, noInterface);
            // Set before the first tick, so a stored level can still replace it: at level 1 the
            // default 0 becomes 500, while without a stored level 321 stays 321.
            gm->targetMoney = sceneTarget;
        });
        spawner->isGameStart = true;   // the start tap, unless a test holds it back
        world.Tick();
    }
    // Adds to what the run already holds, and a negative amount takes money away, as a hazard
    // does.
    void Earn(float amount) { money->IncreaseCurrentMoneyAndWrite(amount); }
    eng::test::TestWorld world;
    MoneyManager* money = nullptr;
    MoneySpawner* spawner = nullptr;
    GManager* gm = nullptr;
};

TEST(GManager, TargetByLevel) {
    struct Case {
        int level;
        int target;
    };
    for (Case c : {Case{1, 500}, Case{2, 5000}, Case{3, 20000}, Case{4, 50000}, Case{5, 75000}}) {
        RunWorld w(c.level);
        EXPECT_EQ(w.gm->targetMoney, c.target) << c.level;
        EXPECT_EQ(w.gm->targetMoneyText->Text(), std::to_string(c.target));
    }
    RunWorld levelZero(0, 321);
    EXPECT_EQ(levelZero.gm->targetMoney, 321);
}

TEST(GManager, AboveLevelFiveEveryStartRaisesTheStoredTarget) {
    eng::test::TestWorld world;
    // Not a plain read: each call also raises the stored target by 50000, so the order of the
    // checks below matters.
    auto target = [&] { return GManager::TargetForLevel(6, 0); };
    // TargetForLevel reads the engine's store.
    world.Tick();
    EXPECT_EQ(target(), 150000);
    EXPECT_EQ(world.store().GetInt(SettingsKeys::TargetMoney), 150000);
    EXPECT_EQ(target(), 200000);
    // Level 9 goes on from the same stored amount as level 6: 200000 + 50000 = 250000.
    EXPECT_EQ(GManager::TargetForLevel(9, 0), 250000);
}

TEST(GManager, IdleAreaZeroOrAbsentBecomesRoomOne) {
    struct Case {
        int stored;   // -1: absent
        int room;
    };
    for (Case c : {Case{-1, 1}, Case{0, 1}, Case{2, 2}, Case{3, 3}}) {
        RunWorld w(1, 0, c.stored);
        EXPECT_EQ(w.gm->whichIdle, c.room) << c.stored;
        // The room chosen is also written back: absent and 0 are both stored as 1, while 2 and 3
        // stay as they were.
        EXPECT_EQ(w.world.store().GetInt(SettingsKeys::IdleArea), c.stored == 2 || c.stored == 3 ? c.stored : 1);
        EXPECT_EQ(w.gm->idle1->IsActiveSelf(), c.room == 1);
        EXPECT_EQ(w.gm->idle2->IsActiveSelf(), c.room == 2);
        EXPECT_EQ(w.gm->idle3->IsActiveSelf(), c.room == 3);
    }
    RunWorld w(1);
    w.gm->whichIdle = 7;   // other numbers change nothing
    w.gm->SetIdleArea();
    EXPECT_TRUE(w.gm->idle1->IsActiveSelf());
}

TEST(GManager, ReachingTheTargetStopsTheSpawnerAndOffersTheIdleWorld) {
    RunWorld w(1);
    // One short of level 1's goal of 500, so the single unit earned next lands exactly on it and
    // shows that reaching the goal is enough.
    w.Earn(499);
    w.world.Tick();
    EXPECT_TRUE(w.spawner->IsEnabled());
    EXPECT_FALSE(w.gm->idleTransition->IsActiveSelf());
    w.Earn(1);
    w.world.Tick();
    EXPECT_FALSE(w.spawner->IsEnabled());
    EXPECT_TRUE(w.gm->idleTransition->IsActiveSelf());
}

TEST(GManager, ARelaunchWithTheTargetEarnedOffersTheIdleWorldOnlyAfterTheStartTap) {
    RunWorld w(1);
    w.spawner->isGameStart = false;   // the scene as a relaunch opens it, start screen up
    // The constructor has already ticked with the start tap given, but with no money earned. The
    // flag has to be false again before a tick sees 507 against the goal of 500, or the offer
    // would come up at once.
    w.Earn(507);
    w.world.Tick(3);
    EXPECT_FALSE(w.spawner->IsEnabled()) << "no waves come while the target is earned";
    EXPECT_FALSE(w.gm->idleTransition->IsActiveSelf()) << "not under the start screen";
    w.spawner->isGameStart = true;
    w.world.Tick();
    EXPECT_TRUE(w.gm->idleTransition->IsActiveSelf());
}

TEST(GManager, TransferAtLevelOneWith620Earned) {
    RunWorld w(1);
    w.Earn(620);
    w.world.Tick();
    const float bank = w.money->money;
    w.gm->idleTransitionButton->Click();
    EXPECT_TRUE(w.gm->isFinished);
    EXPECT_FALSE(w.gm->idleTransition->IsActiveSelf());
    EXPECT_TRUE(w.gm->loadingScreen->IsActiveSelf());
    EXPECT_TRUE(w.gm->nextLevelButton->IsActiveSelf());
    EXPECT_FALSE(w.gm->mainCamera->IsActiveSelf());
    EXPECT_FALSE(w.gm->cam->IsOrthographic());
    EXPECT_FALSE(w.spawner->finish);
    w.world.RunFor(2.05f);
    EXPECT_FALSE(w.gm->loadingScreen->IsActiveSelf());
    // Brings the time since the click to 2.95 s, just short of the 3 s at which the transfer
    // begins.
    w.world.RunFor(0.9f);
    EXPECT_FLOAT_EQ(w.money->money, bank);   // nothing moves before 3 s
    int frames = 0;
    // The frame cap turns a stalled transfer into a failed check below instead of an endless loop.
    while (w.money->money < bank + 500.0f && frames < 100) {
        w.world.Tick();
        ++frames;
    }
    // Extra frames would show a step too many. Of the 620 earned only the goal of 500 is banked;
    // the other 120 is dropped, and the run still ends at 0.
    w.world.Tick(3);
    EXPECT_FLOAT_EQ(w.money->money, bank + 500.0f);
    EXPECT_FLOAT_EQ(w.money->currentMoney, 0.0f);
    EXPECT_FLOAT_EQ(w.world.store().GetFloat("Money"), bank + 500.0f);
    EXPECT_FLOAT_EQ(w.world.store().GetFloat("CurrentMoney"), 0.0f);
    EXPECT_EQ(w.world.store().GetFloat("Money"), bank + 500.0f);
    EXPECT_FALSE(w.gm->targetMoneyText->Owner().IsActiveSelf());
    EXPECT_FALSE(w.gm->goalText->IsActiveSelf());
}

TEST(GManager, TransferAtLevelFiveIs750StepsOnePerFrame) {
    RunWorld w(5);
    w.Earn(75000);
    w.world.Tick();
    w.gm->idleTransitionButton->Click();
    // Stops just before the 3 s mark so that the ticks after it can find the very frame in which
    // the transfer starts.
    w.world.RunFor(2.99f);
    while (!w.gm->isInProcess) w.world.Tick();
    // The first step ran in the frame the transfer started.
    EXPECT_FLOAT_EQ(w.money->money, 100.0f);
    std::vector<float> perFrame;
    while (w.money->currentMoney > 0.0f && perFrame.size() < 1000) {
        const float before = w.money->money;
        w.world.Tick();
        perFrame.push_back(w.money->money - before);
    }
    // 75000 in steps of 100 is 750 steps; the first ran before the loop, which leaves 749.
    ASSERT_EQ(perFrame.size(), 749u);
    for (float step : perFrame) ASSERT_FLOAT_EQ(step, 100.0f);
    EXPECT_FLOAT_EQ(w.money->money, 75000.0f);
    EXPECT_FLOAT_EQ(w.world.store().GetFloat("CurrentMoney"), 0.0f);
    EXPECT_EQ(w.gm->targetMoneyText->Text(), "0");
}

// A hazard that takes money after the offer appeared must not cost the player the transfer,
// and the bank never gets more than the run held.
TEST(GManager, TransferMovesWhatIsLeftWhenAHazardTookSomeAfterTheOffer) {
    struct Case {
        float earned;
        float takenAfterOffer;
        float bankGain;
    };
    // The bank gains the smaller of the goal and what is left: 500 - 200 leaves 300, 550 untouched
    // gives the goal of 500, and 520 - 70 leaves 450. The run ends at 0 each time, even when 50
    // was above the goal.
    for (Case c : {Case{500, 200, 300}, Case{550, 0, 500}, Case{520, 70, 450}}) {
        RunWorld w(1);
        w.Earn(c.earned);
        w.world.Tick();
        w.Earn(-c.takenAfterOffer);
        w.world.Tick();
        w.gm->idleTransitionButton->Click();
        // Covers the 3 s wait and the few steps of 100 that follow it.
        w.world.RunFor(4.0f);
        EXPECT_FLOAT_EQ(w.money->money, c.bankGain) << c.earned << " - " << c.takenAfterOffer;
        EXPECT_FLOAT_EQ(w.money->currentMoney, 0.0f);
        EXPECT_EQ(w.gm->targetMoneyText->Text(), "0");
    }
}

TEST(GManager, TargetNotAMultipleOfAHundredEndsAtZero) {
    // With no stored level the scene's 550 stands. Five steps of 100 leave 50, which must reach
    // the bank too without the run going below zero.
    RunWorld w(0, 550);
    w.Earn(550);
    w.world.Tick();
    w.gm->idleTransitionButton->Click();
    w.world.RunFor(4.0f);
    EXPECT_FLOAT_EQ(w.money->money, 550.0f);
    EXPECT_FLOAT_EQ(w.money->currentMoney, 0.0f);
}

TEST(GManager, ALabelWithoutANumberMovesNothingAndSaysSo) {
    RunWorld w(1);
    w.Earn(500);
    w.world.Tick();
    // The transfer takes its amount from this label's text, so words in place of the number leave
    // it nothing to move: the run keeps its 500 and the log tells why.
    w.gm->targetMoneyText->SetText("Goal!");
    w.gm->idleTransitionButton->Click();
    w.world.RunFor(4.0f);
    EXPECT_FLOAT_EQ(w.money->money, 0.0f);
    EXPECT_FLOAT_EQ(w.money->currentMoney, 500.0f);
    EXPECT_TRUE(w.world.log().Contains("does not hold a number"));
}

}  // namespace
}  // namespace game::test
