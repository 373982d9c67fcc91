// The shipped level scenes laid out on phones and tablets of every common shape: what the
// player reads along the top and taps along the bottom never overlaps and stays on screen,
// the counters hold long amounts, a relaunch with the target earned never draws the start
// screen across the offer, and the transition's loading screen lies over everything.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/Content.h"
#include "content/scenes/SceneList.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Label.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSystem.h"
#include "game/frame/GManager.h"
#include "game/frame/UIBaseManager.h"
#include "tests/support/TestWorld.h"

namespace game {
namespace {

struct Shape {
    const char* name;
    eng::Vec2 screen;
};

const Shape Shapes[] = {
    {"9x16", {540.0f, 960.0f}},      {"9x16_Full", {1080.0f, 1920.0f}}, {"9x19_5", {390.0f, 844.0f}},
    {"9x19_5_Full", {1170.0f, 2532.0f}}, {"9x20", {432.0f, 960.0f}},  {"3x4", {720.0f, 960.0f}},
    {"3x4_Tablet", {1536.0f, 2048.0f}},
};

class ShippedLayout : public ::testing::Test {
protected:
    // Opens a level scene on a screen of that size, as the boot scene would.
    void Open(int level, eng::Vec2 screen) {
        world.touches().SetScreenSize(screen);
        world.EnablePhysics();
        content::RegisterScenes(world.engine());
        world.engine().LoadSceneNow(level);
        world.Tick(2);
    }
    // An object by path from a root of the scene, hidden or not.
    eng::SceneObject* Find(const std::string& path) {
        const std::size_t slash = path.find('/');
        const std::string root = path.substr(0, slash);
        const eng::Scene& scene = world.engine().ActiveScene();
        for (std::size_t i = 0; i < scene.RootCount(); ++i) {
            eng::SceneObject& r = scene.Root(i);
            if (r.Name() != root) continue;
            if (slash == std::string::npos) return &r;
            if (eng::SceneObject* o = r.FindChild(path.substr(slash + 1))) return o;
        }
        ADD_FAILURE() << "no " << path;
        return nullptr;
    }
    eng::PixelRect Rect(const std::string& path) {
        eng::SceneObject* o = Find(path);
        return o ? o->GetComponent<eng::UiRect>()->ScreenRect() : eng::PixelRect{};
    }
    void Tap(eng::Vec2 at) {
        world.touches().Press(1, at);
        world.Tick();
        world.touches().Release(1);
        world.Tick();
    }

    eng::test::TestWorld world;
    eng::UiSystem ui{world.engine()};
};

bool Overlap(const eng::PixelRect& a, const eng::PixelRect& b) {
    return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}

// Every pair of the named objects keeps apart, and each lies on screen.
void ExpectApartAndOnScreen(const std::vector<std::pair<std::string, eng::PixelRect>>& rects,
                            eng::Vec2 screen) {
    for (std::size_t i = 0; i < rects.size(); ++i) {
        const eng::PixelRect& r = rects[i].second;
        EXPECT_TRUE(r.min.x >= -0.5f && r.min.y >= -0.5f && r.max.x <= screen.x + 0.5f && r.max.y <= screen.y + 0.5f)
            << rects[i].first << " leaves the screen";
        for (std::size_t j = i + 1; j < rects.size(); ++j)
            EXPECT_FALSE(Overlap(r, rects[j].second)) << rects[i].first << " covers " << rects[j].first;
    }
}

TEST_F(ShippedLayout, TheStartScreenOfEveryLevelIsCleanOnEveryShape) {
    for (int level = 1; level <= content::LevelSceneCount(); ++level)
        for (const Shape& shape : Shapes) {
            SCOPED_TRACE(std::string(content::ShippedScenes()[static_cast<std::size_t>(level)].name) + " " + shape.name);
            Open(level, shape.screen);
            std::vector<std::pair<std::string, eng::PixelRect>> rects;
            for (const char* path : {"RunnerInterface/LevelBar/Pill", "RunnerInterface/MoneyBar/CurrentMoney",
                                     "RunnerInterface/MoneyBar/Money", "RunnerInterface/SoundBar/SoundButton",
                                     "Canvas/GoalText", "Canvas/TargetMoney", "RunnerInterface/FullscreenButton/Hint",
                                     "RunnerInterface/FullscreenButton/Hand"})
                rects.emplace_back(path, Rect(path));
            eng::SceneObject* row = Find("Canvas/UpgradeButtons");
            ASSERT_NE(row, nullptr);
            for (std::size_t i = 0; i < row->ChildCount(); ++i)
                if (row->Child(i).IsActiveSelf())
                    rects.emplace_back(row->Child(i).Path(), row->Child(i).GetComponent<eng::UiRect>()->ScreenRect());
            ExpectApartAndOnScreen(rects, shape.screen);
        }
}

TEST_F(ShippedLayout, TheCountersAndTheLevelPillHoldLongNumbers) {
    for (const Shape& shape : Shapes) {
        SCOPED_TRACE(shape.name);
        world.store().SetInt("Level", 123);
        world.store().SetFloat("Money", 9999999.0f);
        world.store().SetFloat("CurrentMoney", -9999.0f);
        Open(1, shape.screen);
        const float scale = Find("RunnerInterface")->GetComponent<eng::Canvas>()->ScaleFactor();
        for (const char* path : {"RunnerInterface/MoneyBar/Money/Amount", "RunnerInterface/MoneyBar/CurrentMoney/Amount",
                                 "RunnerInterface/LevelBar/Pill/LevelText", "RunnerInterface/MoneyBar/Money/Caption",
                                 "RunnerInterface/MoneyBar/CurrentMoney/Caption"}) {
            eng::SceneObject* o = Find(path);
            ASSERT_NE(o, nullptr);
            const eng::Label& label = *o->GetComponent<eng::Label>();
            EXPECT_LE(label.PreferredSize().x * scale, o->GetComponent<eng::UiRect>()->ScreenRect().Width() + 0.5f)
                << path << " \"" << label.Text() << "\"";
        }
    }
}

TEST_F(ShippedLayout, ARelaunchWithTheTargetEarnedShowsTheStartScreenThenTheOfferNeverBoth) {
    for (const Shape& shape : Shapes) {
        SCOPED_TRACE(shape.name);
        world.store().SetInt("Level", 1);
        world.store().SetFloat("CurrentMoney", 507.0f);
        Open(1, shape.screen);
        eng::SceneObject* start = Find("RunnerInterface/FullscreenButton");
        eng::SceneObject* offer = Find("IdleTransition");
        ASSERT_TRUE(start && offer);
        EXPECT_TRUE(start->IsActiveSelf());
        EXPECT_FALSE(offer->IsActiveSelf());

        Tap(shape.screen * 0.5f);   // the start tap, where the offer will stand
        EXPECT_FALSE(start->IsActiveSelf());
        EXPECT_TRUE(offer->IsActiveSelf());
        EXPECT_FALSE(world.engine().FindFirstObjectOfType<GManager>()->isFinished) << "the start tap is not the offer's";

        // It draws over the runner's interface, where the swerve hint opens after the start tap.
        EXPECT_GT(offer->GetComponent<eng::Canvas>()->sortOrder,
                  Find("RunnerInterface")->GetComponent<eng::Canvas>()->sortOrder);
        // The offer clears the top bar and the shop, and its button takes the next tap.
        const eng::PixelRect panel = Rect("IdleTransition/Panel");
        for (const char* path : {"RunnerInterface/MoneyBar/CurrentMoney", "RunnerInterface/MoneyBar/Money",
                                 "Canvas/TargetMoney", "Canvas/UpgradeButtons/Upgrade1"})
            EXPECT_FALSE(Overlap(panel, Rect(path))) << path;
        Tap(Rect("IdleTransition/Panel/IdleTransitionButton").Center());
        EXPECT_TRUE(world.engine().FindFirstObjectOfType<GManager>()->isFinished);
    }
}

TEST_F(ShippedLayout, TheTransitionsLoadingScreenCoversEveryOtherCanvas) {
    world.store().SetInt("Level", 1);
    world.store().SetFloat("CurrentMoney", 600.0f);
    const eng::Vec2 screen{390.0f, 844.0f};
    Open(1, screen);
    Tap(screen * 0.5f);
    GManager& gm = *world.engine().FindFirstObjectOfType<GManager>();
    gm.idleTransitionButton->Click();
    world.Tick();
    ASSERT_TRUE(gm.loadingScreen->IsActiveInHierarchy());

    // Its canvas is a root drawn after every other canvas in the scene, over the whole screen.
    const eng::Canvas* cover = gm.loadingScreen->GetComponent<eng::Canvas>();
    ASSERT_NE(cover, nullptr);
    EXPECT_EQ(gm.loadingScreen->Parent(), nullptr);
    std::vector<eng::Canvas*> canvases;
    world.engine().FindObjectsOfType(canvases);
    ASSERT_GT(canvases.size(), 2u);
    for (const eng::Canvas* c : canvases)
        if (c != cover) {
            EXPECT_LT(c->sortOrder, cover->sortOrder) << c->Owner().Path();
        }
    const eng::SceneObject* text = gm.loadingScreen->FindChild("Text");
    ASSERT_NE(text, nullptr);
    EXPECT_NEAR(text->GetComponent<eng::UiRect>()->ScreenRect().Width(), screen.x, 0.5f);
    EXPECT_NEAR(text->GetComponent<eng::UiRect>()->ScreenRect().Height(), screen.y, 0.5f);

    // It takes the touches too: NEXT LEVEL, shown beneath it, cannot be pressed through it.
    Tap(Rect("Canvas/NextLevelButton").Center());
    ASSERT_NE(UIBaseManager::Instance(), nullptr);
    EXPECT_FALSE(UIBaseManager::Instance()->successPanel->IsActiveSelf());
    world.RunFor(2.1f);
    EXPECT_FALSE(gm.loadingScreen->IsActiveSelf());
}

}  // namespace
}  // namespace game
