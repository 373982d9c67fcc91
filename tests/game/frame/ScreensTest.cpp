// The level's screens and the five game events: taps, once-only buttons, the success and fail
// screens with their haptics, the level label, the invisible capture mode and scene changes.
#include <gtest/gtest.h>

#include <utility>

#include "engine/ui/UiSystem.h"
#include "game/frame/SettingsKeys.h"
#include "tests/game/frame/ScreensScene.h"
#include "tests/support/TestWorld.h"

namespace game {
namespace {

using test::EventCounter;

// An engine with an interface, a level scene of screens and the scene's event counter.
class Screens : public ::testing::Test {
protected:
    // Builds the scene, runs the frame in which its components start, then looks up the two
    // objects the tests talk to. Values a component reads at start, such as stored money or the
    // level number, must be in the store before this call. A failed ASSERT here leaves Load alone,
    // not the test that called it. Calling it again replaces the scene and both pointers.
    void Load(test::ScreensOptions options = {}) {
        // The options are captured by copy, so the builder does not depend on the lifetime of
        // Load's parameter.
        world.LoadScene([options](eng::Engine& e, eng::Scene&) { test::BuildScreens(e, options); });
        world.Tick();   // components start
        manager = dynamic_cast<UIManager*>(UIBaseManager::Instance());
        ASSERT_NE(manager, nullptr);
        counter = world.engine().FindFirstObjectOfType<EventCounter>();
        ASSERT_NE(counter, nullptr);
    }
    // A finger down and up at a screen point, one frame each.
    void Tap(eng::Vec2 at = {540.0f, 600.0f}) {
        world.touches().Press(1, at);
        world.Tick();
        world.touches().Release(1, at);
        world.Tick();
    }
    // A tap in the middle of a screen's button, where a finger presses it.
    void Tap(const eng::Button& button) { Tap(button.Owner().GetComponent<eng::UiRect>()->ScreenRect().Center()); }
    // Needs a loaded scene, because the result of the search is dereferenced directly.
    MoneySpawner& Spawner() { return *world.engine().FindFirstObjectOfType<MoneySpawner>(); }

    eng::test::TestWorld world;
    // Must stay below world: members are initialised in declaration order, and this one takes the
    // world's engine. Destruction runs the other way, so the UI system goes before the engine it
    // refers to.
    eng::UiSystem ui{world.engine()};
    // Both pointers are borrowed from the scene that Load opened last; a scene loaded by other
    // means does not update them.
    UIManager* manager = nullptr;
    EventCounter* counter = nullptr;
};

TEST_F(Screens, StartShowsTheStartButtonAndKeepsTheOtherScreensHidden) {
    Load();
    // An ASSERT, since the checks below dereference these references.
    ASSERT_TRUE(manager->tapToStartBtn && manager->tapToRetryBtn && manager->tapToContinue);
    EXPECT_TRUE(manager->tapToStartBtn->Owner().IsActiveSelf());
    EXPECT_FALSE(manager->successPanel->IsActiveSelf());
    EXPECT_FALSE(manager->failPanel->IsActiveSelf());
    EXPECT_FALSE(manager->idleToRunnerLoadingScreen->IsActiveSelf());
    EXPECT_EQ(manager->moneySpawner.Get(), &Spawner());
}

TEST_F(Screens, TwoQuickTapsStartTheLevelOnce) {
    Load();
    Tap();
    // The first tap has already hidden the button, so this one must find nothing to press and the
    // count stays at 1.
    Tap();
    EXPECT_EQ(counter->start, 1);
    EXPECT_TRUE(Spawner().isGameStart);
    EXPECT_FALSE(manager->tapToStartBtn->Owner().IsActiveSelf());
    // The listener is gone as well as the button being hidden, so showing the button again would
    // not by itself make it start the level twice.
    EXPECT_EQ(manager->tapToStartBtn->onClick.ListenerCount(), 0u);
}

TEST_F(Screens, WinningOrLosingTwiceBuzzesOnceButRaisesTwice) {
    // Pointers to members let one test body drive both endings: call picks the method, event the
    // counter's field and panel the screen that must open.
    struct Case {
        const char* name;
        void (UIBaseManager::*call)();
        eng::HapticKind haptic;
        int EventCounter::*event;
        eng::Ref<eng::SceneObject> UIBaseManager::*panel;
    };
    const Case cases[] = {
        {"success", &UIBaseManager::SuccesGame, eng::HapticKind::Success, &EventCounter::success,
         &UIBaseManager::successPanel},
        {"fail", &UIBaseManager::FailGame, eng::HapticKind::Failure, &EventCounter::fail, &UIBaseManager::failPanel},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh scene per case gives a fresh counter and closed panels. The haptics belong to
        // the world and outlive the scene, hence the separate reset.
        Load();
        world.haptics().Reset();
        UIBaseManager* base = UIBaseManager::Instance();   // callers go through the base's lookup
        (base->*c.call)();
        (base->*c.call)();
        // Two calls give one buzz but two events, so the guard against repeats covers the haptic
        // and not the event.
        EXPECT_EQ(world.haptics().Count(c.haptic), 1);
        EXPECT_EQ(counter->*c.event, 2);
        EXPECT_TRUE((manager->*c.panel)->IsActiveSelf());
    }
}

class LevelLabel : public Screens, public ::testing::WithParamInterface<std::pair<int, const char*>> {};

// -1: no "Level" key stored (the first launch).
TEST_P(LevelLabel, ShowsTheStoredLevelOrOne) {
    // Stored before Load because the label is checked right after it, with no further frame. For
    // -1 nothing is written and the label falls back to "LVL 1"; 12 gives "LVL 12".
    if (GetParam().first >= 0) world.store().SetInt(SettingsKeys::Level, GetParam().first);
    Load();
    EXPECT_EQ(manager->levelText->Text(), GetParam().second);
}
INSTANTIATE_TEST_SUITE_P(Screens, LevelLabel,
                         ::testing::Values(std::pair{-1, "LVL 1"}, std::pair{1, "LVL 1"}, std::pair{12, "LVL 12"}));

TEST_F(Screens, CaptureModeHidesTheInterfaceButTheStartButtonStillTakesTheTap) {
    // The other option keeps its default, so the fail screen is present.
    Load({.isCpiVideo = true});
    for (std::size_t i = 0; i < manager->Owner().ChildCount(); ++i) {
        const eng::SceneObject& child = manager->Owner().Child(i);
        // Hiding works through each child's own CanvasGroup with alpha 0. The objects are not
        // switched off for it, which is why the start button can still be active and take the tap
        // below.
        EXPECT_EQ(child.GetComponent<eng::CanvasGroup>()->alpha, 0.0f) << child.Name();
    }
    EXPECT_TRUE(manager->tapToStartBtn->Owner().IsActiveSelf());
    Tap();
    EXPECT_EQ(counter->start, 1);
    EXPECT_TRUE(Spawner().isGameStart);
}

TEST_F(Screens, ContinueEmptiesTheRunsMoneyShowsTheLoadingScreenAndWorksOnce) {
    // Stored before Load so that the run begins with 730 and the later zeros show a real change.
    world.store().SetFloat(SettingsKeys::CurrentMoney, 730.0f);
    Load();
    manager->SuccesGame();
    // Gives the newly opened success screen a frame before its button is tapped.
    world.Tick();
    Tap(*manager->tapToContinue);
    // The second tap lands on the same spot and must not raise the event again.
    Tap(*manager->tapToContinue);
    EXPECT_EQ(counter->next, 1);
    EXPECT_TRUE(manager->idleToRunnerLoadingScreen->IsActiveSelf());
    EXPECT_EQ(MoneyManager::Instance()->currentMoney, 0.0f);
    // The default of -1 tells a stored 0 from a missing key: the money has to be written back as
    // 0, not just removed.
    EXPECT_EQ(world.store().GetFloat(SettingsKeys::CurrentMoney, -1.0f), 0.0f);
}

TEST_F(Screens, RetryWorksOnce) {
    Load();
    manager->FailGame();
    world.Tick();
    Tap(*manager->tapToRetryBtn);
    Tap(*manager->tapToRetryBtn);
    EXPECT_EQ(counter->retry, 1);
    // Retry and continue raise separate events, so retrying must not also ask for the next level.
    EXPECT_EQ(counter->next, 0);
}

TEST_F(Screens, AfterASceneChangeOnlyTheNewScenesHandlersRun) {
    int oldCalls = 0;
    Load();
    // The old counter reports to a local variable of the test, so a call to one of its handlers
    // could still be seen after the counter itself is gone.
    counter->sink = &oldCalls;
    // A Ref turns false once its object is destroyed, which the raw pointer in counter cannot
    // show.
    eng::Ref<EventCounter> old = counter;
    world.LoadScene([](eng::Engine& e, eng::Scene&) { test::BuildScreens(e); }, "next");
    world.Tick();
    // Searched for directly, because this scene was not opened through Load and counter still
    // points to the old one.
    auto* fresh = world.engine().FindFirstObjectOfType<EventCounter>();
    ASSERT_NE(fresh, nullptr);
    EXPECT_FALSE(old) << "the old scene's counter is gone";
    UIBaseManager::Instance()->SuccesGame();
    UIBaseManager::Instance()->FailGame();
    // The events are static and shared by both scenes. A handler left over from the first scene
    // would raise this above 0, while the new counter sees one success and one fail.
    EXPECT_EQ(oldCalls, 0);
    EXPECT_EQ(fresh->success, 1);
    EXPECT_EQ(fresh->fail, 1);
}

TEST_F(Screens, AMissingScreenIsOneLogLineAndTheStartIsCutShort) {
    // The screen is detached from the interface before the components start, so the manager's
    // search among its children fails.
    Load({.withFailScreen = false});
    EXPECT_TRUE(world.log().Contains("no child \"FullscreenFail\"")) << "the line names the missing child";
    Tap();
    // The missing child stops the manager's start before the button is wired up, so the tap
    // reaches no handler.
    EXPECT_EQ(counter->start, 0) << "the level cannot be started";
    EXPECT_FALSE(Spawner().isGameStart);
    manager->FailGame();   // no screen to show: logged, the event still goes out
    EXPECT_EQ(counter->fail, 1);
}

}  // namespace
}  // namespace game
