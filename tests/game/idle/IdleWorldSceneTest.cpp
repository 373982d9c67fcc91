// The shipped level scene's idle world: the move into it hides the run's interface and stops
// the blade, keeps the bank's counter, and hands the touches no button takes to the joystick.
#include <gtest/gtest.h>

#include "content/SceneList.h"
#include "engine/ui/UiSystem.h"
#include "game/economy/MoneyManager.h"
#include "game/frame/GManager.h"
#include "game/idle/IdleCharacter.h"
#include "game/runner/Blade.h"
#include "tests/support/TestWorld.h"

namespace game::test {
namespace {

bool Shown(eng::Engine& e, const char* path) {
    const std::string_view p(path);
    const std::size_t slash = p.find('/');
    eng::SceneObject* o = e.FindByName(p.substr(0, slash));
    if (o && slash != std::string_view::npos) o = o->FindChild(p.substr(slash + 1));
    return o && o->IsActiveInHierarchy();
}

// The shipped level at the moment its run reached level 1's goal and the offer was taken.
struct ShippedIdle {
    ShippedIdle() {
        world.EnablePhysics();
        world.touches().SetScreenSize({540.0f, 960.0f});
        world.store().SetInt("Level", 1);
        world.store().SetInt("TutorialShowed", 2);
        world.store().SetFloat("CurrentMoney", 500.0f);
        const auto& level = content::ShippedScenes()[1];
        world.LoadScene(level.build, level.name);
        world.Tick(3);
        world.touches().Press(0, {270.0f, 800.0f});
        world.Tick();
        world.touches().Release(0);
        world.Tick(3);
        e.FindFirstObjectOfType<GManager>()->IdleTransition();
        world.RunFor(3.5f);
        player = &e.FindFirstObjectOfType<IdleCharacter>()->Owner();
    }
    void StandIn(const char* zone) {
        const eng::Vec3 p = e.FindByName(zone)->Position();
        player->SetPosition(eng::Vec3(p.x, 3.2f, p.z));
    }
    eng::test::TestWorld world;
    eng::Engine& e = world.engine();
    eng::UiSystem ui{world.engine()};
    eng::SceneObject* player = nullptr;
};

// The right area is paid in instalments: in full, its boards sink and what it holds shows.
TEST(IdleWorldScene, TheRightAreaPaidInFullOpensItsDoorway) {
    ShippedIdle w;
    MoneyManager::Instance()->IncreaseMoneyAndWrite(5000.0f);
    ASSERT_TRUE(Shown(w.e, "DoorRight"));
    EXPECT_FALSE(Shown(w.e, "NewAreaRight/NewArea"));
    w.StandIn("NewAreaRight");
    w.world.RunFor(3.0f);
    EXPECT_FLOAT_EQ(w.world.store().GetFloat("IsBoughtNewAreaRight"), 1500.0f);
    EXPECT_FLOAT_EQ(MoneyManager::Instance()->money, 5500.0f - 1500.0f);
    EXPECT_TRUE(Shown(w.e, "NewAreaRight/NewArea"));
    EXPECT_FALSE(Shown(w.e, "NewAreaRight/Canvas"));
    w.world.RunFor(1.0f);
    EXPECT_FALSE(Shown(w.e, "DoorRight")) << "the boards sank and are gone";
}

TEST(IdleWorldScene, TheMoveIntoItHidesTheRunAndTheJoystickTakesTheTouches) {
    eng::test::TestWorld world;
    world.EnablePhysics();
    eng::UiSystem ui(world.engine());
    world.touches().SetScreenSize({540.0f, 960.0f});
    world.store().SetInt("Level", 1);
    world.store().SetInt("TutorialShowed", 2);
    world.store().SetFloat("CurrentMoney", 500.0f);   // level 1's goal, reached as the scene starts
    const auto& level = content::ShippedScenes()[1];
    ASSERT_TRUE(level.isLevel);
    world.LoadScene(level.build, level.name);
    eng::Engine& e = world.engine();
    world.Tick(3);
    world.touches().Press(0, {270.0f, 800.0f});   // the start tap
    world.Tick();
    world.touches().Release(0);
    world.Tick(3);
    auto* gm = e.FindFirstObjectOfType<GManager>();
    auto* blade = e.FindFirstObjectOfType<Blade>();
    auto* character = e.FindFirstObjectOfType<IdleCharacter>();
    ASSERT_TRUE(gm && blade && character);
    EXPECT_FALSE(Shown(e, "IdleInterface")) << "no joystick in the runner";
    EXPECT_TRUE(Shown(e, "LevelBar"));

    gm->IdleTransition();
    world.RunFor(3.5f);
    for (const char* runnerOnly : {"LevelBar", "MoneyBar/CurrentMoney", "ComboUI", "UpgradeButtons"})
        EXPECT_FALSE(Shown(e, runnerOnly)) << runnerOnly;
    EXPECT_TRUE(Shown(e, "MoneyBar/Money"));
    EXPECT_TRUE(Shown(e, "Money/Caption")) << "the bank is labelled";
    EXPECT_TRUE(Shown(e, "IdleInterface"));
    EXPECT_TRUE(Shown(e, "NextLevelButton"));
    EXPECT_FALSE(blade->IsEnabled());

    // A drag in the lower half walks the character up and to the right; the blade stays put.
    const eng::Vec3 from = character->Owner().Position();
    const eng::Vec3 bladeAt = blade->Owner().Position();
    world.touches().Press(1, {270.0f, 200.0f});
    world.Tick();
    world.touches().MoveTo(1, {370.0f, 300.0f});
    world.RunFor(0.6f);
    EXPECT_TRUE(Shown(e, "IdleInterface/Joystick/Background")) << "the ring under the thumb";
    world.touches().Release(1);
    world.Tick(2);
    const eng::Vec3 to = character->Owner().Position();
    EXPECT_GT(to.x, from.x + 1.0f);
    EXPECT_GT(to.z, from.z + 1.0f);
    EXPECT_FLOAT_EQ(to.y, 3.2f);
    EXPECT_EQ(blade->Owner().Position(), bladeAt);
    EXPECT_FLOAT_EQ(world.store().GetFloat("CurrentMoney"), 0.0f);
    EXPECT_FLOAT_EQ(world.store().GetFloat("Money"), 500.0f);
}

}  // namespace
}  // namespace game::test
