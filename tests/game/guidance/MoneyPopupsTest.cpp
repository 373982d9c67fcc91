// The floating money texts: what each change says, where it rises from, and that a fixed set
// of labels serves any number of changes.
#include <gtest/gtest.h>

#include <string>

#include "content/runner/MoneyPopupsContent.h"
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

// Checks the text, colour, movement and reuse of the money labels. The fixture builds them through
// the content code, runs one frame and then finds the MoneyPopups component. Tests call Gain, Loss
// or LossPercent and read the labels by index: in a fresh world the first change takes label 0,
// later ones take the next in order, and the count wraps round.
class Popups : public ::testing::Test {
protected:
    void SetUp() override {
        world.touches().SetScreenSize({540.0f, 960.0f});
        world.LoadScene([&](eng::Engine& e, eng::Scene&) {
            // The level's own texts, on an interface over a runner that is only its camera.
            content::RunnerLevel runner;
            eng::SceneObject& camObject = e.CreateObject("Camera");
            camObject.SetPosition(eng::Vec3(0.0f, 0.0f, -20.0f));
            camera = &camObject.AddComponent<eng::Camera>();
            camera->SetOrthographic(true);
            camera->orthographicSize = 8.0f;
            runner.camera = camera;
            content::RunnerInterface ui;
            ui.root = &e.CreateObject("Canvas");
            ui.root->AddComponent<eng::Canvas>();
            content::BuildMoneyPopups(e, runner, ui);
        });
        world.Tick();
        popups = world.engine().FindFirstObjectOfType<MoneyPopups>();
        ASSERT_NE(popups, nullptr);
        // The test of the oldest label reads labels 0 and 1 as two different ones, so a single
        // label would not do.
        ASSERT_GE(Count(), 2);
    }
    int Count() const { return static_cast<int>(popups->labels.size()); }
    eng::Label& Label(int i) { return *popups->labels[static_cast<std::size_t>(i)].Get(); }
    eng::Vec2 Centre(int i) { return Label(i).Owner().GetComponent<eng::UiRect>()->ScreenRect().Center(); }

    eng::test::TestWorld world;
    // Declared after world because it is constructed from world's engine, and members are
    // initialised in the order of their declaration.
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
    // The lambdas capture nothing, so they convert to plain function pointers. The row with 37.4
    // expects -37: no decimals are shown.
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
        // The index wraps if there are fewer labels than cases. Each label is checked right after
        // its change, before a later case can overwrite it.
        eng::Label& label = Label(i++ % Count());
        EXPECT_EQ(label.Text(), c.text);
        EXPECT_TRUE(label.Owner().IsActiveSelf()) << c.text;
        // A gain must have more green than red; for a loss, green must not exceed red.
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
    // The height has a wider tolerance than x, as the frame just run may already have lifted the
    // text.
    EXPECT_NEAR(start.y, screen.y, 20.0f);
    world.RunFor(popups->lifeTime * 0.6f);
    EXPECT_GT(Centre(0).y, start.y + 40.0f) << "it rises";
    EXPECT_NEAR(Centre(0).x, start.x, 1.0f);
    EXPECT_LT(Label(0).color.a, 1.0f) << "and fades";
    // 0.6 and 0.5 of the life add up to 1.1, so the text is past its end here.
    world.RunFor(popups->lifeTime * 0.5f);
    EXPECT_FALSE(Label(0).Owner().IsActiveSelf());
}

TEST_F(Popups, WhenEveryLabelIsInFlightTheOldestGivesWay) {
    for (int i = 0; i < Count(); ++i) popups->Gain(static_cast<float>(i + 1), eng::Vec3(0.0f));
    // Label i now reads i + 1, so label 1 holds +2 and the last one holds the label count. With
    // none free, this change must take label 0, the first one used.
    popups->Loss(200.0f, eng::Vec3(0.0f));
    EXPECT_EQ(Label(0).Text(), "-200");
    EXPECT_EQ(Label(1).Text(), "+2");
    EXPECT_EQ(Label(Count() - 1).Text(), "+" + std::to_string(Count()));
    world.RunFor(popups->lifeTime + 0.1f);
    for (int i = 0; i < Count(); ++i) EXPECT_FALSE(Label(i).Owner().IsActiveSelf()) << i;
}

TEST_F(Popups, ABurstOfChangesAllocatesNothing) {
    // Two rounds over the labels let their buffers grow before counting starts. The five
    // characters of -1000 are more than any text in the measured loop needs.
    for (int warm = 0; warm < 2 * Count(); ++warm) popups->Loss(1000.0f, eng::Vec3(0.0f));   // the longest texts
    world.RunFor(1.0f);
    const uint64_t before = eng::test::HeapAllocations();
    for (int frame = 0; frame < 120; ++frame) {
        popups->Gain(static_cast<float>(frame), eng::Vec3(0.1f * static_cast<float>(frame % 20), 0.0f, 0.0f));
        if (frame % 7 == 0) popups->LossPercent(30, eng::Vec3(0.0f));
        world.Tick();
    }
    // The difference covers the 120 frames themselves as well as the 138 changes: 120 gains, and a
    // percentage on each of the 18 frames divisible by 7.
    EXPECT_EQ(eng::test::HeapAllocations() - before, 0u);
}

TEST_F(Popups, WithoutACameraNothingShows) {
    popups->cam = nullptr;
    popups->Gain(2.0f, eng::Vec3(0.0f));
    EXPECT_FALSE(Label(0).Owner().IsActiveSelf());
}

}  // namespace
}  // namespace game::test
