// The shipped build through the level flow: the boot scene opens the stored level's scene at
// once, the idle world's next-level button and the success screen lead on, and the cycle only
// ever names level scenes (the engine demo opens by name alone).
#include <gtest/gtest.h>

#include "content/Content.h"
#include "content/scenes/SceneList.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiSystem.h"
#include "game/frame/GManager.h"
#include "game/frame/LevelManager.h"
#include "game/frame/TutorialTypes.h"
#include "game/frame/UIBaseManager.h"
#include "game/guidance/TutorialManager.h"
#include "tests/support/TestWorld.h"

namespace game {
namespace {

class ShippedLevelFlow : public ::testing::Test {
protected:
    void Launch() {
        world.EnablePhysics();
        content::RegisterScenes(world.engine());
        world.engine().LoadSceneNow(0);
        world.Tick();   // the boot step asks for the level; it replaces the boot scene at the frame's end
        world.Tick();   // the level's components start
    }
    // Wins the level with the idle world's next-level button and leaves it with the success
    // screen's button.
    void WinTheLevel() {
        eng::SceneObject* next = nullptr;   // hidden until the idle world, so not found by name
        for (std::size_t i = 0; i < world.engine().ActiveScene().RootCount() && !next; ++i)
            next = world.engine().ActiveScene().Root(i).FindDescendant("NextLevelButton");
        ASSERT_NE(next, nullptr);
        next->SetActive(true);   // as the move into the idle world shows it
        world.Tick();
        next->GetComponent<eng::Button>()->Click();
        EXPECT_FALSE(next->IsActiveSelf());
        UIBaseManager* manager = UIBaseManager::Instance();
        ASSERT_TRUE(manager && manager->successPanel->IsActiveSelf());
        manager->tapToContinue->Click();
        world.RunFor(0.2f);
    }
    const content::SceneEntry& Playing() {
        return content::ShippedScenes()[static_cast<std::size_t>(world.engine().ActiveScene().BuildIndex())];
    }

    eng::test::TestWorld world;
    eng::UiSystem ui{world.engine()};
};

TEST_F(ShippedLevelFlow, TheSceneListPutsTheLevelsRightAfterTheBootScene) {
    const auto& scenes = content::ShippedScenes();
    const int levels = content::LevelSceneCount();
    ASSERT_GE(levels, 1);
    EXPECT_FALSE(scenes[0].isLevel);
    for (std::size_t i = 0; i < scenes.size(); ++i)
        EXPECT_EQ(scenes[i].isLevel, i >= 1 && i <= static_cast<std::size_t>(levels)) << scenes[i].name;
    content::RegisterScenes(world.engine());
    EXPECT_GT(content::FindScene(world.engine(), "engine-demo"), levels);   // opens by name only
}

// A message that lists the scenes names the run of level scenes by its first and last.
TEST_F(ShippedLevelFlow, TheScenesNamesForAMessageShortenTheLevels) {
    const std::string last = "level-" + std::to_string(content::LevelSceneCount());
    EXPECT_EQ(content::SceneNames(world.engine()), "boot, level-1 to " + last + ", engine-demo, platform-demo");
}

TEST_F(ShippedLevelFlow, AFirstLaunchOpensLevelOneAtOnce) {
    Launch();
    EXPECT_EQ(Playing().name, "level-1");
    EXPECT_EQ(world.store().GetInt("Level"), 1);
    EXPECT_EQ(world.analytics().Count("main_menu_loaded"), 1);
    ASSERT_NE(world.engine().FindByName("LevelManager"), nullptr);
    EXPECT_EQ(world.engine().FindFirstObjectOfType<LevelManager>()->levelSceneCount, content::LevelSceneCount());
}

TEST_F(ShippedLevelFlow, AStoredLevelOpensItsSceneInTheCycle) {
    world.store().SetInt("Level", 12);
    Launch();
    EXPECT_EQ(world.engine().ActiveScene().BuildIndex(), LevelManager::SceneOfLevel(12, content::LevelSceneCount()));
    EXPECT_EQ(world.store().GetInt("Level"), 12);
}

// Each level is won with the idle world's next-level button and left with the success
// screen's button; the levels play every level scene in order, then the first two again.
TEST_F(ShippedLevelFlow, TheNextLevelButtonAndTheSuccessScreenLeadFromLevelToLevel) {
    const int scenes = content::LevelSceneCount();
    ASSERT_GE(scenes, 2);
    Launch();
    EXPECT_EQ(Playing().name, "level-1");
    for (int expected = 2; expected <= scenes + 2; ++expected) {
        SCOPED_TRACE("to level " + std::to_string(expected));
        WinTheLevel();
        EXPECT_EQ(Playing().name, "level-" + std::to_string((expected - 1) % scenes + 1));
        EXPECT_EQ(world.store().GetInt("Level"), expected);
    }
    EXPECT_EQ(world.analytics().Count("level_completed"), scenes + 1);
}

// A level scene chosen by flag opens by way of the boot scene: its level manager is there, so
// the success screen's button still leads on to the next level.
TEST_F(ShippedLevelFlow, ALevelSceneOpenedByNameLeadsOnToTheNextLevel) {
    world.EnablePhysics();
    content::RegisterScenes(world.engine());
    content::OpenFirstScene(world.engine(), content::FindScene(world.engine(), "level-1"));
    world.Tick();
    world.Tick();
    EXPECT_EQ(Playing().name, "level-1");
    ASSERT_NE(world.engine().FindFirstObjectOfType<LevelManager>(), nullptr);
    WinTheLevel();
    EXPECT_EQ(world.store().GetInt("Level"), 2);
    EXPECT_TRUE(Playing().isLevel) << Playing().name;
}

// The start tap enables the swerve control, which opens its lesson ("SWIPE TO CUT") for 4 s.
// The transfer starts 3 s after the offer and moves 100 a frame; a quick NEXT LEVEL and
// CONTINUE once banked 0 of level 1's 500, and 11 900 of level 5's 75 000 after 4.3 s.
TEST_F(ShippedLevelFlow, WhenTheyAreTappedTheRunsMoneyReachesTheBank) {
    struct Case {
        int level;
        float secondsAfterTheOffer;
    };
    const Case cases[] = {{1, 0.1f}, {1, 1.7f}, {1, 10.0f}, {5, 4.3f}, {5, 11.0f}, {5, 20.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << ", " << c.secondsAfterTheOffer << " s");
        world.store().OpenInMemory();
        world.store().SetInt("Level", c.level);
        world.store().SetInt("TutorialShowed", 2);
        world.store().SetFloat("Money", 40.0f);
        world.store().SetFloat("CurrentMoney", 1e6f);   // above any target: the surplus is not banked
        Launch();
        GManager* controller = world.engine().FindFirstObjectOfType<GManager>();
        ASSERT_NE(controller, nullptr);
        const float target = static_cast<float>(controller->targetMoney);
        world.Tick();
        controller->IdleTransition();
        world.RunFor(c.secondsAfterTheOffer);
        WinTheLevel();
        EXPECT_EQ(world.store().GetFloat("Money"), 40.0f + target);
        EXPECT_EQ(world.store().GetFloat("CurrentMoney"), 0.0f);
        EXPECT_EQ(world.store().GetInt("Level"), c.level + 1);
    }
}

TEST_F(ShippedLevelFlow, TheStartTapOpensTheSwerveLesson) {
    Launch();
    TutorialManager* tutorials = TutorialManager::Instance();
    ASSERT_NE(tutorials, nullptr);
    eng::SceneObject* swerve = tutorials->Owner().FindChild(TutorialTypes::Swerve);
    ASSERT_NE(swerve, nullptr);
    world.RunFor(0.5f);
    EXPECT_FALSE(swerve->IsActiveSelf()) << "no lesson before the tap";
    UIBaseManager::Instance()->tapToStartBtn->Click();
    world.RunFor(0.5f);
    EXPECT_TRUE(swerve->IsActiveSelf());
    world.RunFor(4.0f);
    EXPECT_FALSE(swerve->IsActiveSelf()) << "closed 4 s later";
}

}  // namespace
}  // namespace game
