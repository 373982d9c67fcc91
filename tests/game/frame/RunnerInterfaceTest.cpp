// The shipped runner interface: the screens are found and work through the real layout, text is
// readable, what is read sits at the top and what is tapped in the lower half; the boot objects.
#include <gtest/gtest.h>

#include <vector>

#include "content/scenes/BootObjects.h"
#include "content/level/RunnerInterface.h"
#include "engine/ui/Label.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSystem.h"
#include "game/economy/MoneyManager.h"
#include "game/frame/CurrentGameState.h"
#include "game/frame/TutorialTypes.h"
#include "game/frame/UIManager.h"
#include "game/guidance/HapticManager.h"
#include "game/guidance/ItemPointer.h"
#include "game/guidance/TutorialManager.h"
#include "game/runner/MoneySpawner.h"
#include "tests/support/TestWorld.h"

namespace game {
namespace {

// Loads the shipped runner interface into a test scene and checks it through its real layout. Load
// builds the interface beside a money spawner and ticks once so the managers start; Rect then
// gives the pixel rectangle of an element by its path under the interface's root. The layout tests
// compare those rectangles with the screen height, and the tap tests send touches and watch the
// events that come out. The boot test at the end uses its own world to see what outlives a scene
// change.
class RunnerInterface : public ::testing::Test {
protected:
    // Stored values a test depends on must be written before this call. Calling it again
    // overwrites made, so pointers taken from an earlier load must not be used afterwards.
    void Load(bool isCpiVideo = false) {
        world.LoadScene([this, isCpiVideo](eng::Engine& e, eng::Scene&) {
            e.CreateObject("Spawner").AddComponent<MoneySpawner>();
            made = content::BuildRunnerInterface(e, nullptr, isCpiVideo);
        });
        world.Tick();
    }
    eng::PixelRect Rect(const char* path) const {
        eng::SceneObject* o = made.root->FindChild(path);
        EXPECT_NE(o, nullptr) << path;
        // EXPECT_NE records a missing path but does not stop the test, so an empty rectangle is
        // returned instead of following a null pointer.
        return o ? o->GetComponent<eng::UiRect>()->ScreenRect() : eng::PixelRect{};
    }

    eng::test::TestWorld world;
    // Holds on to the world's engine, so it must stay declared after world: members are built in
    // order and destroyed in reverse.
    eng::UiSystem ui{world.engine()};
    content::RunnerInterface made;
};

TEST_F(RunnerInterface, TheManagersFindEverythingTheyNeed) {
    // Written before the load so that the money manager finds it when it starts and its label
    // reads 250.
    world.store().SetFloat("CurrentMoney", 250.0f);
    Load();
    UIManager& m = *made.uiManager;
    EXPECT_TRUE(m.tapToStartBtn && m.tapToRetryBtn && m.tapToContinue && m.levelText && m.successPanel &&
                m.failPanel && m.idleToRunnerLoadingScreen);
    EXPECT_EQ(m.levelText->Text(), "LVL 1");
    EXPECT_EQ(MoneyManager::Instance(), made.moneyManager);
    EXPECT_EQ(made.moneyManager->currentMoneyText->Text(), "250");
    EXPECT_EQ(made.moneyManager->moneyList.size(), 100u);
    EXPECT_EQ(TutorialManager::Instance(), made.tutorialManager);
    EXPECT_TRUE(made.itemPointer->image && made.itemPointer->arrow && made.itemPointer->sign);
    // The type names double as the names of the panels under the tutorial manager's object; each
    // panel must exist and start hidden.
    for (const char* name : {TutorialTypes::TapAndHold, TutorialTypes::TapTap, TutorialTypes::Swerve,
                             TutorialTypes::DragAndMove, TutorialTypes::SlideLeft, TutorialTypes::SlideRight}) {
        eng::SceneObject* panel = made.tutorialManager->Owner().FindChild(name);
        ASSERT_NE(panel, nullptr) << name;
        EXPECT_FALSE(panel->IsActiveSelf()) << name;
    }
    EXPECT_FALSE(world.log().Contains("UIBaseManager")) << "no set-up line";
}

TEST_F(RunnerInterface, AllTextIsReadable) {
    Load();
    std::vector<eng::Label*> labels;
    made.root->GetComponentsInChildren(labels, true);
    // With an empty list the loop below would pass without checking a single label.
    ASSERT_FALSE(labels.empty());
    for (eng::Label* label : labels) EXPECT_GE(label->style.fontSize, 36.0f) << label->Owner().Path();
}

TEST_F(RunnerInterface, ReadingAtTheTopTappingBelow) {
    Load();
    // Screen y grows upward, so the upper half is above h / 2. On a screen 1920 high, the read
    // elements must start above 960 and end by 1872, with half a pixel allowed for rounding.
    const float h = world.engine().Input().screenSize.y;
    for (const char* path : {"LevelBar/Pill", "MoneyBar/CurrentMoney", "MoneyBar/Money"}) {
        const eng::PixelRect r = Rect(path);
        EXPECT_GT(r.min.y, h / 2.0f) << path;
        EXPECT_LE(r.max.y, h - 48.0f + 0.5f) << path << " keeps the safe margin";
    }
    for (const char* path : {"FullscreenButton/Hint", "FullscreenSuccess/Button", "FullscreenFail/Button"}) {
        // The whole rectangle has to fit between the 48 pixel margin and the middle of the screen,
        // not just its centre.
        const eng::PixelRect r = Rect(path);
        EXPECT_LT(r.max.y, h / 2.0f) << path;
        EXPECT_GE(r.min.y, 48.0f) << path;
    }
}

TEST_F(RunnerInterface, TheStartTapAnywhereStartsTheRunEvenInCaptureMode) {
    for (bool capture : {false, true}) {
        SCOPED_TRACE(capture);
        Load(capture);
        int starts = 0;
        eng::SceneObject& listener = world.Spawn("Listener");
        UIManager::OnStart.Add(&listener, [&starts] { ++starts; });
        // Press and release fall in separate frames, as a finger's would, and together they must
        // count as one start.
        world.touches().Press(1, {200.0f, 1500.0f});
        world.Tick();
        world.touches().Release(1);
        world.Tick();
        EXPECT_EQ(starts, 1);
        EXPECT_TRUE(world.engine().FindFirstObjectOfType<MoneySpawner>()->isGameStart);
        // The callback refers to this pass's local counter, so its listener is removed before the
        // counter goes out of scope and the next pass loads.
        world.engine().Destroy(listener);
        world.Tick();
    }
}

TEST_F(RunnerInterface, TheSuccessScreensButtonLeadsOn) {
    Load();
    int next = 0;
    eng::SceneObject& listener = world.Spawn("Listener");
    UIManager::OnLoadNextLevel.Add(&listener, [&next] { ++next; });
    made.uiManager->SuccesGame();
    world.Tick();
    // Read only after the success screen is up and a frame has passed, so the touch lands where
    // the layout really puts the button.
    const eng::Vec2 button = Rect("FullscreenSuccess/Button").Center();
    world.touches().Press(1, button);
    world.Tick();
    world.touches().Release(1);
    world.Tick();
    EXPECT_EQ(next, 1);
    EXPECT_TRUE(made.uiManager->idleToRunnerLoadingScreen->IsActiveSelf());
}

TEST(BootObjects, TheHapticDispatcherIsKeptAndTheRestOfTheBootSceneWakes) {
    eng::test::TestWorld world;
    world.engine().AddScene("boot", [](eng::Engine& e, eng::Scene&) {
        content::BuildBootObjects(e);
        e.CreateObject("After").AddComponent<CurrentGameState>();   // a root made after the kept one
    });
    world.engine().AddScene("level", [](eng::Engine& e, eng::Scene&) { e.CreateObject("Level"); });
    world.engine().LoadSceneNow(0);
    world.touches().Press(1, {10.0f, 10.0f});
    world.Tick();
    world.touches().Release(1);
    world.Tick();
    EXPECT_EQ(world.engine().FindFirstObjectOfType<CurrentGameState>()->state, GameState::Play) << "it woke";
    EXPECT_TRUE(world.haptics().IsPrepared());

    world.engine().LoadScene(1);
    world.Tick();
    // Both objects came from the boot scene, but only the haptic manager is still there after the
    // load; the game state went with its scene.
    ASSERT_NE(world.engine().FindFirstObjectOfType<HapticManager>(), nullptr);
    EXPECT_EQ(world.engine().FindFirstObjectOfType<CurrentGameState>(), nullptr);
    EXPECT_TRUE(world.haptics().IsPrepared());
}

}  // namespace
}  // namespace game
