// The level flow over a small build: which scene a stored level plays, the next-level and retry
// taps, the wait before the load, the once-per-launch main menu event and the level events
// that reach analytics.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/frame/LevelManager.h"
#include "game/frame/UIManager.h"
#include "tests/game/frame/LevelFlowScenes.h"
#include "tests/support/TestWorld.h"

namespace game {
namespace {

constexpr int Absent = -1000;   // a fallback no stored level takes

class LevelFlow : public ::testing::Test {
protected:
    // Opens the first scene of a build of levelScenes level scenes (and extraScenes others after
    // them), then level scene 1, as a launch that moved on into the first level would.
    void Open(int levelScenes, int extraScenes = 0, int levelSceneCount = 0) {
        test::AddLevelBuild(world.engine(), levelScenes, extraScenes, levelSceneCount);
        world.engine().LoadSceneNow(0);
        world.Tick();
        manager = world.engine().FindFirstObjectOfType<LevelManager>();
        ASSERT_NE(manager, nullptr);
        if (levelScenes > 0) Enter(1);
    }
    void Enter(int buildIndex) {
        world.engine().LoadSceneNow(buildIndex);
        world.Tick();   // the screens start
    }
    int SceneIndex() { return world.engine().ActiveScene().BuildIndex(); }
    UIManager& Ui() { return *dynamic_cast<UIManager*>(UIBaseManager::Instance()); }
    // The player's taps on the start button, the success screen's and the fail screen's buttons.
    void TapStart() { Ui().tapToStartBtn->Click(); }
    void Continue() {
        Ui().SuccesGame();
        Ui().tapToContinue->Click();
    }
    void Retry() {
        Ui().FailGame();
        Ui().tapToRetryBtn->Click();
    }
    void WaitForLoad() { world.RunFor(0.2f); }
    int StoredLevel() { return world.store().GetInt("Level", Absent); }

    eng::test::TestWorld world;
    LevelManager* manager = nullptr;
};

// With five scenes there are four level scenes; a retry plays the stored level's scene again and
// leaves the number alone, except that a number below 1 becomes 1.
TEST_F(LevelFlow, ARetryPlaysTheStoredLevelsSceneInTheCycle) {
    struct Case {
        int stored, scene, storedAfter;
    };
    const Case cases[] = {{1, 1, 1}, {2, 2, 2}, {3, 3, 3}, {4, 4, 4}, {5, 1, 5},   {6, 2, 6},
                          {8, 4, 8}, {9, 1, 9}, {0, 1, 1}, {-3, 1, 1}, {1000003, 3, 1000003}};
    Open(4);
    for (const Case& c : cases) {
        SCOPED_TRACE("stored level " + std::to_string(c.stored));
        world.store().SetInt("Level", c.stored);
        Retry();
        WaitForLoad();
        EXPECT_EQ(SceneIndex(), c.scene);
        EXPECT_EQ(manager->level, c.scene);
        EXPECT_EQ(StoredLevel(), c.storedAfter);
    }
}

// The continue tap moves one level on and plays that level's scene.
TEST_F(LevelFlow, AContinuePlaysTheNextLevelsScene) {
    struct Case {
        int stored, scene;
    };
    const Case cases[] = {{1, 2}, {3, 4}, {4, 1}, {5, 2}, {7, 4}, {0, 1}, {-5, 1}};
    Open(4);
    for (const Case& c : cases) {
        SCOPED_TRACE("stored level " + std::to_string(c.stored));
        world.store().SetInt("Level", c.stored);
        Continue();
        WaitForLoad();
        EXPECT_EQ(SceneIndex(), c.scene);
        EXPECT_EQ(StoredLevel(), c.stored + 1 < 1 ? 1 : c.stored + 1);
    }
}

// A first launch has no stored level: the start reports level 0, the first continue stores 1
// and plays scene 1, whose start reports level 1.
TEST_F(LevelFlow, AFirstLaunchReportsLevelZeroThenContinuesToLevelOne) {
    Open(3);
    ASSERT_EQ(StoredLevel(), Absent);
    TapStart();
    Continue();
    EXPECT_EQ(StoredLevel(), 1);
    WaitForLoad();
    EXPECT_EQ(SceneIndex(), 1);
    TapStart();

    const std::vector<std::string>& events = world.analytics().Events();
    ASSERT_EQ(events.size(), 4u);
    EXPECT_NE(events[0].find("\"event\":\"main_menu_loaded\""), std::string::npos) << events[0];
    EXPECT_NE(events[1].find("\"event\":\"level_started\",\"level\":0"), std::string::npos) << events[1];
    EXPECT_NE(events[2].find("\"event\":\"level_completed\""), std::string::npos) << events[2];
    EXPECT_NE(events[3].find("\"event\":\"level_started\",\"level\":1"), std::string::npos) << events[3];
}

// Start, win and lose each send their own line; the start carries the stored level.
TEST_F(LevelFlow, EachLevelEventSendsItsAnalyticsLine) {
    world.store().SetInt("Level", 7);
    Open(1);
    TapStart();
    Ui().FailGame();
    Ui().SuccesGame();
    const std::vector<std::string>& events = world.analytics().Events();
    ASSERT_EQ(events.size(), 4u);
    EXPECT_NE(events[1].find("\"event\":\"level_started\",\"level\":7"), std::string::npos) << events[1];
    EXPECT_NE(events[2].find("\"event\":\"level_failed\""), std::string::npos) << events[2];
    EXPECT_NE(events[3].find("\"event\":\"level_completed\""), std::string::npos) << events[3];
}

// For a tenth of a second after the tap the old scene goes on, its loading screen up; then the
// next level's scene replaces it.
TEST_F(LevelFlow, TheNextSceneComesATenthOfASecondAfterTheTap) {
    world.store().SetInt("Level", 1);
    Open(2);
    Continue();
    world.RunFor(0.08f);
    EXPECT_EQ(SceneIndex(), 1);
    EXPECT_TRUE(Ui().idleToRunnerLoadingScreen->IsActiveSelf());
    EXPECT_EQ(manager->level, 2);
    world.RunFor(0.04f);
    EXPECT_EQ(SceneIndex(), 2);
}

// The level manager stays through every load, so main menu loaded is sent once per launch; a
// copy of the first scene loaded again adds no second manager to the flow.
TEST_F(LevelFlow, MainMenuLoadedIsSentOncePerLaunchAcrossLoads) {
    world.store().SetInt("Level", 1);
    Open(2);
    for (int i = 0; i < 3; ++i) {
        Continue();
        WaitForLoad();
        Retry();
        WaitForLoad();
    }
    EXPECT_EQ(StoredLevel(), 4);
    EXPECT_EQ(world.analytics().Count("main_menu_loaded"), 1);
    EXPECT_EQ(world.engine().FindFirstObjectOfType<LevelManager>(), manager);

    Enter(0);
    EXPECT_TRUE(world.log().Contains("the app already has a level manager"));
    Enter(1);
    Continue();
    WaitForLoad();
    EXPECT_EQ(StoredLevel(), 5) << "one tap, one level";
    EXPECT_EQ(SceneIndex(), 1);
    EXPECT_EQ(world.analytics().Count("main_menu_loaded"), 1);
}

// Scenes after the level scenes (the engine demo) are never loaded by the cycle.
TEST_F(LevelFlow, TheCycleNeverReachesTheScenesAfterTheLevels) {
    Open(2, /*extraScenes=*/2, /*levelSceneCount=*/2);
    for (int stored = -1; stored <= 9; ++stored) {
        SCOPED_TRACE("stored level " + std::to_string(stored));
        world.store().SetInt("Level", stored);
        Retry();
        WaitForLoad();
        EXPECT_EQ(SceneIndex(), stored <= 1 ? 1 : (stored - 1) % 2 + 1);
    }
}

// A build with no scene after the first has no level to load: one log line, and the app stays.
TEST_F(LevelFlow, ABuildWithoutLevelScenesLoadsNothingAndSaysSo) {
    Open(0);
    manager->LoadSameLevel();
    WaitForLoad();
    EXPECT_EQ(SceneIndex(), 0);
    EXPECT_EQ(world.log().Count("no level scene"), 1u);
}

}  // namespace
}  // namespace game
