// The floating money texts: what each change says, where it rises from, and that a fixed set
// of labels serves any number of changes.
#include <gtest/gtest.h>

#include <string>

#include "content/runner/MoneyPopupsContent.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Label.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSystem.h"
#include "game/guidance/MoneyPopups.h"
#include "tests/support/HeapCount.h"
#include "tests/support/TestWorld.h"

namespace game::test {
namespace {

// Each test runs the real popups, built by the level's own content code, on a 540 x 960 screen.
// Tests call Gain, Loss or LossPercent directly, let frames pass, and then read the labels' text,
// colour and place.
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
            // The combo's text as the blade builds it, hidden until a combo.
            eng::SceneObject& combo = e.CreateObject("ComboUI", ui.root);
            // Nothing here passes the combo to the popups, yet keepClear must end up on it
            // although it is inactive; NoTextRisesIntoTheCombo relies on that.
            combo.AddComponent<eng::UiRect>().Pin(eng::Vec2(0.5f, 0.7f), eng::Vec2(0.0f), eng::Vec2(700.0f, 160.0f));
            combo.SetActive(false);
            content::BuildMoneyPopups(e, runner, ui);
        });
        world.Tick();
        popups = world.engine().FindFirstObjectOfType<MoneyPopups>();
        ASSERT_NE(popups, nullptr);
        // Some tests read the second label as well as the first, so a single one would not do.
        ASSERT_GE(Count(), 2);
    }
    int Count() const { return static_cast<int>(popups->labels.size()); }
    eng::Label& Label(int i) { return *popups->labels[static_cast<std::size_t>(i)].Get(); }
    eng::Vec2 Centre(int i) { return Label(i).Owner().GetComponent<eng::UiRect>()->ScreenRect().Center(); }

    eng::test::TestWorld world;
    eng::UiSystem ui{world.engine()};
    eng::Camera* camera = nullptr;
    MoneyPopups* popups = nullptr;
};

// The label in flight that says text, or nullptr.
eng::Label* Saying(MoneyPopups& p, const std::string& text) {
    // Labels are reused, so only an active one counts; a hidden label must not match by a text it
    // carried earlier.
    for (std::size_t i = 0; i < p.Count(); ++i)
        if (eng::Label* l = p.LabelAt(i); l && l->Owner().IsActiveSelf() && l->Text() == text) return l;
    return nullptr;
}

TEST_F(Popups, EachChangeSaysWhatItDidInItsColour) {
    struct Case {
        void (*show)(MoneyPopups&, eng::Vec3);
        const char* text;
        bool gain;
    };
    // The amounts are passed without a sign and the popup adds it. 37.4 shows that decimals are
    // dropped, 2000 that thousands get no separator. The lambdas capture nothing, which lets them
    // convert to plain function pointers.
    const Case cases[] = {
        {[](MoneyPopups& p, eng::Vec3 at) { p.Gain(2.0f, at); }, "+2", true},
        {[](MoneyPopups& p, eng::Vec3 at) { p.Gain(2000.0f, at); }, "+2000", true},
        {[](MoneyPopups& p, eng::Vec3 at) { p.Loss(200.0f, at); }, "-200", false},
        {[](MoneyPopups& p, eng::Vec3 at) { p.Loss(37.4f, at); }, "-37", false},
        {[](MoneyPopups& p, eng::Vec3 at) { p.LossPercent(30, at); }, "-30%", false},
    };
    float x = -4.0f;
    for (const Case& c : cases) {
        c.show(*popups, eng::Vec3(x, 0.0f, 0.0f));
        // No frame passes between the cases, so only distance keeps the two gains apart; side by
        // side they would merge and neither text would be found.
        x += 2.0f;
        eng::Label* label = Saying(*popups, c.text);
        ASSERT_NE(label, nullptr) << c.text;
        EXPECT_EQ(label->color.g > label->color.r, c.gain) << c.text;
    }
}

TEST_F(Popups, ATextRisesFromWhereTheMoneyChangedAndIsGoneAfterItsLife) {
    const eng::Vec3 at(2.0f, 4.0f, 0.0f);
    popups->Gain(2.0f, at);
    world.Tick();
    const eng::Vec3 screen = camera->WorldToScreenPoint(at);
    const eng::Vec2 start = Centre(0);
    EXPECT_NEAR(start.x, screen.x, 1.0f);
    // The height gets more room than the width because the text has already had one frame in which
    // to rise.
    EXPECT_NEAR(start.y, screen.y, 20.0f);
    world.RunFor(popups->lifeTime * 0.6f);
    EXPECT_GT(Centre(0).y, start.y + 40.0f) << "it rises";
    EXPECT_NEAR(Centre(0).x, start.x, 1.0f);
    EXPECT_LT(Label(0).color.a, 1.0f) << "and fades";
    // 0.6 and 0.5 of a life add up to 1.1, so this run passes the end of the text's life.
    world.RunFor(popups->lifeTime * 0.5f);
    EXPECT_FALSE(Label(0).Owner().IsActiveSelf());
}

TEST_F(Popups, WhenEveryLabelIsInFlightTheOldestGivesWay) {
    // Gains far apart, so none adds to another.
    for (int i = 0; i < Count(); ++i) popups->Gain(static_cast<float>(i + 1), eng::Vec3(0.0f, 6.0f - i, 0.0f));
    // All labels are taken now, and this gain is too far from the others to merge. It takes the
    // label shown first, so "+1" gives way to "+100" and "+2" becomes the oldest.
    popups->Gain(100.0f, eng::Vec3(6.0f, 6.0f, 0.0f));
    EXPECT_EQ(Label(0).Text(), "+100");
    EXPECT_EQ(Label(1).Text(), "+2");
    EXPECT_EQ(Label(Count() - 1).Text(), "+" + std::to_string(Count()));
    popups->Loss(200.0f, eng::Vec3(0.0f));
    // Had the loss shared the gains' rotation, it would have taken this label, now the oldest.
    EXPECT_EQ(Label(1).Text(), "+2") << "a loss takes a label of its own";
    ASSERT_NE(Saying(*popups, "-200"), nullptr);
    // A loss outlives a gain, so waiting for the loss's life ends every text.
    world.RunFor(popups->lossLifeTime + 0.1f);
    for (std::size_t i = 0; i < popups->Count(); ++i) EXPECT_FALSE(popups->LabelAt(i)->Owner().IsActiveSelf()) << i;
}

// Every pair of texts in flight, and each against the combo's text.
void ExpectNoTextCoversAnother(const MoneyPopups& p, const char* when) {
    for (std::size_t i = 0; i < p.Count(); ++i)
        for (std::size_t j = i + 1; j < p.Count(); ++j) {
            // The comparison below is strict, so boxes that merely share an edge do not count as
            // covering each other. A label that shows nothing has an empty box and is skipped.
            const MoneyPopups::Box a = p.TextBox(i), b = p.TextBox(j);
            if (a.Empty() || b.Empty()) continue;
            EXPECT_FALSE(a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y)
                << when << ": " << p.LabelAt(i)->Text() << " over " << p.LabelAt(j)->Text();
        }
}

TEST_F(Popups, TwoCutsSideBySideReadAsOneSum) {
    popups->Gain(5.0f, eng::Vec3(0.0f));
    world.Tick();
    // One frame later and a short way off, this gain is young and near enough to join the first: 5
    // + 2 gives one "+7", and neither part may remain as a text of its own.
    popups->Gain(2.0f, eng::Vec3(0.3f, 0.1f, 0.0f));
    ASSERT_NE(Saying(*popups, "+7"), nullptr);
    EXPECT_EQ(Saying(*popups, "+2"), nullptr);
    EXPECT_EQ(Saying(*popups, "+5"), nullptr);
}

TEST_F(Popups, ALaterTextMovesAsideAndALossIsNeverCovered) {
    popups->Gain(5.0f, eng::Vec3(0.0f));
    world.RunFor(popups->mergeAge + 0.05f);   // too old to take in another
    for (int i = 0; i < 4; ++i) {
        // Each gain comes just after the previous one has passed mergeAge, so all stay separate
        // texts. They start almost on the same spot and have to make room for each other.
        popups->Gain(10.0f, eng::Vec3(0.1f * i, -0.5f, 0.0f));
        world.RunFor(popups->mergeAge + 0.02f);
    }
    ExpectNoTextCoversAnother(*popups, "gains");
    popups->Loss(127.0f, eng::Vec3(0.0f, -0.5f, 0.0f));
    // The check is repeated after each of 20 frames, since texts that start apart could still run
    // into each other while they move.
    for (int frame = 0; frame < 20; ++frame) {
        world.Tick();
        ExpectNoTextCoversAnother(*popups, "a loss among gains");
    }
}

TEST_F(Popups, ALossIsLargerAndFlashesTheScreensEdge) {
    ASSERT_TRUE(popups->edgeFlash);
    eng::SceneObject& flash = popups->edgeFlash->Owner();
    EXPECT_FALSE(flash.IsActiveSelf());
    popups->Gain(200.0f, eng::Vec3(-3.0f, 0.0f, 0.0f));
    EXPECT_FALSE(flash.IsActiveSelf()) << "a gain does not flash";
    popups->Loss(200.0f, eng::Vec3(3.0f, 0.0f, 0.0f));
    // Both texts began in the same frame, so their scales are compared at equal age. The flash
    // must still be on here, so this wait has to stay shorter than flashTime.
    world.RunFor(0.3f);
    eng::Label* gain = Saying(*popups, "+200");
    eng::Label* loss = Saying(*popups, "-200");
    ASSERT_TRUE(gain && loss);
    EXPECT_GT(loss->Owner().LocalScale().x, gain->Owner().LocalScale().x * 1.3f);
    EXPECT_TRUE(flash.IsActiveSelf());
    EXPECT_GT(popups->edgeFlash->color.a, 0.0f);
    EXPECT_GT(popups->edgeFlash->color.r, popups->edgeFlash->color.g) << "red";
    world.RunFor(popups->flashTime);
    EXPECT_FALSE(flash.IsActiveSelf()) << "a short flash";
    // The three waits add up to lifeTime + 0.05 s: 0.3, then flashTime, then the remainder. That
    // is just past a gain's end and still within a loss's life. The remainder must stay positive
    // if these times are tuned.
    world.RunFor(popups->lifeTime + 0.05f - 0.3f - popups->flashTime);
    EXPECT_EQ(Saying(*popups, "+200"), nullptr);
    EXPECT_NE(Saying(*popups, "-200"), nullptr) << "a loss stays longer";
}

TEST_F(Popups, NoTextRisesIntoTheCombo) {
    ASSERT_TRUE(popups->keepClear) << "the popups know the combo's text";
    eng::SceneObject& combo = popups->keepClear->Owner();
    EXPECT_EQ(combo.Name(), "ComboUI");
    combo.SetActive(true);
    world.Tick();
    const eng::PixelRect clear = combo.GetComponent<eng::UiRect>()->ScreenRect();
    // From just under the combo: it would rise into it.
    const eng::Vec3 under = camera->ScreenToWorldPoint(eng::Vec3(270.0f, clear.min.y - 40.0f, 20.0f));
    popups->Gain(10.0f, under);
    for (int frame = 0; frame < 40; ++frame) {
        world.Tick();
        const MoneyPopups::Box b = popups->TextBox(0);
        // The box becomes empty when the text's life ends, after which there is nothing left to
        // compare.
        if (b.Empty()) break;
        EXPECT_LE(b.max.y, clear.min.y) << "frame " << frame;
    }
    combo.SetActive(false);
    popups->Gain(10.0f, under + eng::Vec3(0.0f, 0.0f, 0.0f));
    world.RunFor(popups->lifeTime * 0.7f);
    // The second gain has the second label, hence index 1. It is read at 0.7 of its life, late
    // enough to have passed the combo's lower edge but before its box becomes empty.
    EXPECT_GT(popups->TextBox(1).max.y, clear.min.y) << "with the combo gone, texts rise as far as they like";
}

TEST_F(Popups, ABurstOfChangesAllocatesNothing) {
    // Two rounds over the labels let them make their first-use allocations before the count is
    // taken.
    for (int warm = 0; warm < 2 * Count(); ++warm) popups->Loss(1000.0f, eng::Vec3(0.0f));   // the longest texts
    world.RunFor(1.0f);
    const uint64_t before = eng::test::HeapAllocations();
    for (int frame = 0; frame < 120; ++frame) {
        popups->Gain(static_cast<float>(frame), eng::Vec3(0.1f * static_cast<float>(frame % 20), 0.0f, 0.0f));
        // Gains come every frame at 20 repeating places, so some merge and others take new labels,
        // with a loss on every seventh frame. The count spans whole frames, so the engine's and
        // the interface's work in Tick must not allocate either. No check stands inside the loop,
        // as it could allocate itself.
        if (frame % 7 == 0) popups->LossPercent(30, eng::Vec3(0.0f));
        world.Tick();
    }
    EXPECT_EQ(eng::test::HeapAllocations() - before, 0u);
}

TEST_F(Popups, WithoutACameraNothingShows) {
    // Without a camera a world position cannot be turned into a place on screen, so the gain must
    // be dropped without taking the first label.
    popups->cam = nullptr;
    popups->Gain(2.0f, eng::Vec3(0.0f));
    EXPECT_FALSE(Label(0).Owner().IsActiveSelf());
}

}  // namespace
}  // namespace game::test
