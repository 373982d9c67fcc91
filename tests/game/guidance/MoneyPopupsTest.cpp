// The floating money texts: what each change says, where it rises from, and that a fixed set
// of labels serves any number of changes.
#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Label.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSystem.h"
#include "game/guidance/MoneyPopups.h"
#include "tests/support/HeapCount.h"
#include "tests/support/TestWorld.h"

namespace game::test {
namespace {

class Popups : public ::testing::Test {
protected:
    void SetUp() override {
        world.touches().SetScreenSize({540.0f, 960.0f});
        world.LoadScene([&](eng::Engine& e, eng::Scene&) {
            eng::SceneObject& camObject = e.CreateObject("Camera");
            camObject.SetPosition(eng::Vec3(0.0f, 0.0f, -20.0f));
            camera = &camObject.AddComponent<eng::Camera>();
            camera->SetOrthographic(true);
            camera->orthographicSize = 8.0f;
            eng::SceneObject& canvas = e.CreateObject("Canvas");
            canvas.AddComponent<eng::Canvas>();
            eng::SceneObject& holder = e.CreateObject("MoneyPopups", &canvas);
            popups = &holder.AddComponent<MoneyPopups>();
            popups->cam = camera;
            for (int i = 0; i < 2; ++i) {
                eng::SceneObject& o = e.CreateObject("Popup", &holder);
                auto& rect = o.AddComponent<eng::UiRect>();
                rect.Pin(eng::Vec2(0.0f), eng::Vec2(0.0f), eng::Vec2(300.0f, 100.0f));
                rect.pivot = eng::Vec2(0.5f);
                popups->labels.push_back(&o.AddComponent<eng::Label>());
                o.SetActive(false);
            }
        });
        world.Tick();
    }
    eng::Label& Label(int i) { return *popups->labels[static_cast<std::size_t>(i)].Get(); }
    eng::Vec2 Centre(int i) { return Label(i).Owner().GetComponent<eng::UiRect>()->ScreenRect().Center(); }

    eng::test::TestWorld world;
    eng::UiSystem ui{world.engine()};
    eng::Camera* camera = nullptr;
    MoneyPopups* popups = nullptr;
};

TEST_F(Popups, EachChangeSaysWhatItDidInItsColour) {
    struct Case {
        void (*show)(MoneyPopups&);
        const char* text;
        bool gain;
    };
    const Case cases[] = {
        {[](MoneyPopups& p) { p.Gain(2.0f, eng::Vec3(0.0f)); }, "+2", true},
        {[](MoneyPopups& p) { p.Gain(2000.0f, eng::Vec3(0.0f)); }, "+2000", true},
        {[](MoneyPopups& p) { p.Loss(200.0f, eng::Vec3(0.0f)); }, "-200", false},
        {[](MoneyPopups& p) { p.Loss(37.4f, eng::Vec3(0.0f)); }, "-37", false},
        {[](MoneyPopups& p) { p.LossPercent(30, eng::Vec3(0.0f)); }, "-30%", false},
    };
    int i = 0;
    for (const Case& c : cases) {
        c.show(*popups);
        eng::Label& label = Label(i++ % 2);
        EXPECT_EQ(label.Text(), c.text);
        EXPECT_TRUE(label.Owner().IsActiveSelf()) << c.text;
        EXPECT_EQ(label.color.g > label.color.r, c.gain) << c.text;
    }
}

TEST_F(Popups, ATextRisesFromWhereTheMoneyChangedAndIsGoneAfterItsLife) {
    const eng::Vec3 at(2.0f, 4.0f, 0.0f);
    popups->Gain(2.0f, at);
    world.Tick();
    const eng::Vec3 screen = camera->WorldToScreenPoint(at);
    const eng::Vec2 start = Centre(0);
    EXPECT_NEAR(start.x, screen.x, 1.0f);
    EXPECT_NEAR(start.y, screen.y, 20.0f);
    world.RunFor(popups->lifeTime * 0.6f);
    EXPECT_GT(Centre(0).y, start.y + 40.0f) << "it rises";
    EXPECT_NEAR(Centre(0).x, start.x, 1.0f);
    EXPECT_LT(Label(0).color.a, 1.0f) << "and fades";
    world.RunFor(popups->lifeTime * 0.5f);
    EXPECT_FALSE(Label(0).Owner().IsActiveSelf());
}

TEST_F(Popups, WhenEveryLabelIsInFlightTheOldestGivesWay) {
    popups->Gain(1.0f, eng::Vec3(0.0f));
    popups->Gain(2.0f, eng::Vec3(0.0f));
    popups->Loss(200.0f, eng::Vec3(0.0f));
    EXPECT_EQ(Label(0).Text(), "-200");
    EXPECT_EQ(Label(1).Text(), "+2");
    world.RunFor(popups->lifeTime + 0.1f);
    EXPECT_FALSE(Label(0).Owner().IsActiveSelf());
    EXPECT_FALSE(Label(1).Owner().IsActiveSelf());
}

TEST_F(Popups, ABurstOfChangesAllocatesNothing) {
    for (int warm = 0; warm < 4; ++warm) popups->Loss(1000.0f, eng::Vec3(0.0f));   // the longest texts
    world.RunFor(1.0f);
    const uint64_t before = eng::test::HeapAllocations();
    for (int frame = 0; frame < 120; ++frame) {
        popups->Gain(static_cast<float>(frame), eng::Vec3(0.1f * static_cast<float>(frame % 20), 0.0f, 0.0f));
        if (frame % 7 == 0) popups->LossPercent(30, eng::Vec3(0.0f));
        world.Tick();
    }
    EXPECT_EQ(eng::test::HeapAllocations() - before, 0u);
}

TEST_F(Popups, WithoutACameraNothingShows) {
    popups->cam = nullptr;
    popups->Gain(2.0f, eng::Vec3(0.0f));
    EXPECT_FALSE(Label(0).Owner().IsActiveSelf());
}

}  // namespace
}  // namespace game::test
