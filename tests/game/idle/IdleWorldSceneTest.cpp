// The shipped level scene's idle world: the move into it hides the run's interface and stops
// the blade, keeps the bank's counter, and hands the touches no button takes to the joystick.
#include <gtest/gtest.h>

#include "content/scenes/SceneList.h"
#include "content/idle/FloorSign.h"
#include "content/idle/RoomSignAnchor.h"
#include "engine/physics/Collider.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiRect.h"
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
    EXPECT_TRUE(Shown(e, "JoystickLook/Background")) << "the ring under the thumb";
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

// What the idle world draws over what: the stick over every sign in the world, under the panels.
TEST(IdleWorldScene, TheStickIsDrawnOverTheWorldsSignsAndTakesNoTouchFromThem) {
    ShippedIdle w;
    const eng::Canvas* look = w.e.FindByName("JoystickLook")->GetComponent<eng::Canvas>();
    ASSERT_NE(look, nullptr);
    std::vector<eng::Canvas*> canvases;
    w.e.FindObjectsOfType(canvases);
    int signs = 0, panels = 0;
    for (const eng::Canvas* c : canvases) {
        const eng::SceneObject& o = c->Owner();
        const bool roomSign = o.GetComponent<content::RoomSignAnchor>() != nullptr;
        const bool zoneSign = o.Name() == "Canvas" && o.Parent() && o.Parent()->GetComponent<eng::Collider>();
        if (roomSign || zoneSign) {
            ++signs;
            EXPECT_LT(c->sortOrder, look->sortOrder) << o.Path();
        }
        if (o.Name() == "Panels") {
            ++panels;
            EXPECT_GT(c->sortOrder, look->sortOrder) << "a panel opened while walking lies over the stick";
        }
    }
    EXPECT_GT(signs, 10);
    EXPECT_EQ(panels, 1) << "the room shown";

    // A thumb held on the couch's sign opens it: the ring over it takes nothing.
    eng::SceneObject* sign = w.e.FindByName("CouchParent")->FindChild("Canvas/Button");
    const eng::Vec2 at = sign->GetComponent<eng::UiRect>()->ScreenRect().Center();
    w.world.touches().Press(1, at + eng::Vec2(0.0f, -200.0f));   // the stick, below the sign
    w.world.Tick();
    EXPECT_TRUE(Shown(w.e, "JoystickLook/Background"));
    EXPECT_EQ(w.ui.HitTest(at), sign) << "the sign still takes a touch under the ring";
    w.world.touches().Release(1);
    w.world.Tick();
}

// "DRAG TO MOVE" waits for the loading screen to lift and then shows for all of its 4 s; the
// runner's goal and its hint are gone from the idle world.
TEST(IdleWorldScene, TheStickAndItsHintComeOnceTheLoadingScreenLifts) {
    eng::test::TestWorld world;
    world.EnablePhysics();
    eng::UiSystem ui(world.engine());
    world.touches().SetScreenSize({540.0f, 960.0f});
    world.store().SetInt("Level", 1);
    world.store().SetInt("TutorialShowed", 2);
    world.store().SetFloat("CurrentMoney", 500.0f);
    const auto& level = content::ShippedScenes()[1];
    world.LoadScene(level.build, level.name);
    eng::Engine& e = world.engine();
    world.Tick(3);
    world.touches().Press(0, {270.0f, 800.0f});   // the start tap opens the runner's "Swerve" hint
    world.Tick();
    world.touches().Release(0);
    world.Tick(3);
    ASSERT_TRUE(Shown(e, "Tutorials/Swerve"));
    e.FindFirstObjectOfType<GManager>()->IdleTransition();   // within the runner hint's 4 s
    world.Tick();
    EXPECT_FALSE(Shown(e, "Tutorials/Swerve")) << "the runner's hint leaves with the runner";
    EXPECT_FALSE(Shown(e, "GoalText"));
    EXPECT_FALSE(Shown(e, "TargetMoney"));
    EXPECT_FALSE(Shown(e, "IdleInterface")) << "no stick under the loading screen";

    double lifted = -1.0, shown = -1.0, hidden = -1.0;
    for (int frame = 0; frame < 60 * 8; ++frame) {
        world.Tick();
        const double now = e.Time().time;
        if (lifted < 0.0 && !Shown(e, "LoadingScreen")) lifted = now;
        const bool hint = Shown(e, "Tutorials/DragAndMove");
        if (hint && shown < 0.0) shown = now;
        if (!hint && shown >= 0.0 && hidden < 0.0) hidden = now;
        if (hint) {
            EXPECT_GE(lifted, 0.0) << "the hint shows only once the loading screen is gone";
            const eng::PixelRect plate =
                e.FindByName("Tutorials")->FindChild("DragAndMove/Hint")->GetComponent<eng::UiRect>()->ScreenRect();
            std::vector<content::FloorSign*> zones;
            e.FindObjectsOfType(zones);
            for (const content::FloorSign* zone : zones)
                for (std::size_t i = 0; i < zone->Owner().ChildCount(); ++i) {
                    const eng::SceneObject& part = zone->Owner().Child(i);
                    if (!part.IsActiveInHierarchy() || !part.GetComponent<eng::UiRect>()) continue;
                    const eng::PixelRect r = part.GetComponent<eng::UiRect>()->ScreenRect();
                    EXPECT_FALSE(plate.min.x < r.max.x && r.min.x < plate.max.x && plate.min.y < r.max.y &&
                                 r.min.y < plate.max.y)
                        << "\"DRAG TO MOVE\" over " << part.Path();
                }
        }
        EXPECT_FALSE(Shown(e, "GoalText"));
    }
    ASSERT_GE(lifted, 0.0);
    ASSERT_GE(shown, 0.0);
    EXPECT_LT(shown - lifted, 0.5) << "it follows the loading screen at once";
    EXPECT_NEAR(hidden - shown, 4.0, 0.05) << "for its full time";
}

// The hint's canvas lies over the rooms' panels: while one is open the hint steps aside.
TEST(IdleWorldScene, DragToMoveStepsAsideForAnOpenPanel) {
    ShippedIdle w;   // 3.5 s in: the loading screen gone, the hint up
    const eng::CanvasGroup* group = w.e.FindByName("Tutorials")->FindChild("DragAndMove")->GetComponent<eng::CanvasGroup>();
    ASSERT_TRUE(Shown(w.e, "Tutorials/DragAndMove"));
    ASSERT_NE(group, nullptr);
    w.world.Tick();
    EXPECT_FLOAT_EQ(group->alpha, 1.0f);
    w.e.FindByName("CouchParent")->FindChild("Canvas/Button")->GetComponent<eng::Button>()->Click();
    w.world.Tick();
    EXPECT_FLOAT_EQ(group->alpha, 0.0f) << "the couch's panel is open";
    w.e.FindByName("CouchUI")->SetActive(false);
    w.world.Tick();
    EXPECT_FLOAT_EQ(group->alpha, 1.0f);
}

}  // namespace
}  // namespace game::test
