// The idle world's next-level button: a press wins the level and hides the button, and the
// success screen's button then leads on to the next level; set-up faults are one log line.
#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "engine/ui/UiImage.h"
#include "game/frame/NextLevelButton.h"
#include "game/frame/UIManager.h"
#include "tests/game/frame/LevelFlowScenes.h"
#include "tests/support/TestWorld.h"

namespace game {
namespace {

// Presses the next-level button and follows the result through the success screen, the events and
// the level load. A press needs the scene's interface manager: with it the level is won and the
// button goes away, without it there is only a log line. Winning loads nothing by itself; the
// success screen's continue button does that, through the level manager made by the first scene.
eng::Button& ButtonOf(eng::SceneObject& o) { return *o.GetComponent<eng::Button>(); }

TEST(NextLevelButton, APressWinsTheLevelAndHidesTheButton) {
    eng::test::TestWorld world;
    eng::SceneObject* object = nullptr;
    world.LoadScene([&](eng::Engine& e, eng::Scene&) {
        test::BuildLevelScene(e);
        object = &test::AddNextLevelButton(e);
    });
    world.Tick();
    auto* counter = world.engine().FindFirstObjectOfType<test::EventCounter>();
    UIBaseManager* ui = UIBaseManager::Instance();
    ASSERT_TRUE(counter && ui);

    ButtonOf(*object).Click();
    EXPECT_TRUE(ui->successPanel->IsActiveSelf());
    // Exactly one: a press that reported the win twice would also double the haptic and the
    // analytics line checked next.
    EXPECT_EQ(counter->success, 1);
    EXPECT_EQ(world.haptics().Count(eng::HapticKind::Success), 1);
    EXPECT_EQ(world.analytics().Count("level_completed"), 1);
    EXPECT_FALSE(object->GetComponent<eng::UiImage>()->IsEnabled());
    EXPECT_FALSE(object->IsActiveSelf());
}

// From the press to the next level: the success screen's button, then the level manager.
TEST(NextLevelButton, TheSuccessScreensButtonThenLoadsTheNextLevel) {
    eng::test::TestWorld world;
    world.store().SetInt("Level", 1);
    // Zero level scenes adds only the first scene, so the two added below get build indices 1 and
    // 2 and count as the levels.
    test::AddLevelBuild(world.engine(), 0);
    world.engine().AddScene("level-1", [](eng::Engine& e, eng::Scene&) {
        test::BuildLevelScene(e);
        test::AddNextLevelButton(e);
    });
    world.engine().AddScene("level-2", [](eng::Engine& e, eng::Scene&) { test::BuildLevelScene(e); });
    // The first scene has to be opened before a level, because it creates the level manager that
    // answers the continue tap and stays through later loads.
    world.engine().LoadSceneNow(0);
    world.Tick();
    world.engine().LoadSceneNow(1);
    world.Tick();

    ButtonOf(*world.engine().FindByName("NextLevelButton")).Click();
    UIBaseManager::Instance()->tapToContinue->Click();
    // The load comes a tenth of a second after the tap, so 0.2 s is enough to see it happen.
    world.RunFor(0.2f);
    EXPECT_EQ(world.engine().ActiveScene().BuildIndex(), 2);
    EXPECT_EQ(world.store().GetInt("Level"), 2);
}

TEST(NextLevelButton, WithoutAnInterfaceManagerAPressSaysSoAndTheButtonStays) {
    eng::test::TestWorld world;
    eng::SceneObject* object = nullptr;
    // Only the button is built here, without the screens, so there is no interface manager to
    // find.
    world.LoadScene([&](eng::Engine& e, eng::Scene&) { object = &test::AddNextLevelButton(e); });
    world.Tick();
    ButtonOf(*object).Click();
    EXPECT_EQ(world.log().Count("the scene has no UIManager"), 1u);
    // The button hides only after a win went through; a failed press leaves it visible and usable.
    EXPECT_TRUE(object->IsActiveSelf());
    EXPECT_TRUE(object->GetComponent<eng::UiImage>()->IsEnabled());
}

TEST(NextLevelButton, WithoutAButtonOnItsObjectItSaysSoAtStart) {
    eng::test::TestWorld world;
    // The component sits alone on its object, so its start finds no button to listen to and stops
    // with one log line.
    world.LoadScene([](eng::Engine& e, eng::Scene&) { e.CreateObject("Next").AddComponent<NextLevelButton>(); });
    world.Tick();
    EXPECT_EQ(world.log().Count("Next/NextLevelButton: OnStart stopped: no button on its object"), 1u);
}

}  // namespace
}  // namespace game
