// How the shipped shop looks and sits: affordable and unaffordable colours, the row in the
// thumb zone with readable text, the blade leaving a finger on a button alone, and frames
// that allocate nothing.
#include <gtest/gtest.h>

#include <vector>

#include "engine/physics/Physics2D.h"
#include "tests/game/economy/ShopScene.h"
#include "tests/support/HeapCount.h"

namespace game {
namespace {

// Joins the gtest fixture with the shop scene, so each test starts with its own world and an empty
// scene until it calls Load. The tests then set the run's money or move a finger, let a frame run
// or refresh the shop directly, and read colours, screen rectangles and the blade's answer from
// the live objects. The card count must be chosen before Load, which hands it to the shop's
// builder.
class ShopLook : public ::testing::Test, public test::ShopWorld {};

// Compares all four channels, alpha included, since some states differ in alpha alone. The
// tolerance is far below one step of an 8-bit channel, about 0.004.
bool Same(eng::Color a, eng::Color b) {
    return std::abs(a.r - b.r) < 1e-6f && std::abs(a.g - b.g) < 1e-6f && std::abs(a.b - b.b) < 1e-6f &&
           std::abs(a.a - b.a) < 1e-6f;
}

TEST_F(ShopLook, ButtonsOneToThreeShowAffordabilityOnThePriceAndItsIcon) {
    const eng::Color green{0, 1, 0, 1}, grey{0.5f, 0.5f, 0.5f, 1}, white{1, 1, 1, 1}, faded{1, 1, 1, 0.6f};
    Load();
    struct Case {
        float money;
        bool affordable[3];
    };
    // The begin prices are 10, 15 and 40. 15 and 40 each equal a price exactly, so the rows also
    // check that money equal to the price is enough.
    for (const Case& c : {Case{0, {false, false, false}}, Case{15, {true, true, false}}, Case{40, {true, true, true}}}) {
        SCOPED_TRACE(c.money);
        SetRunMoney(c.money);
        world.Tick();
        eng::UiImage* bg[] = {shop->moneyBG1.Get(), shop->moneyBG2.Get(), shop->moneyBG3.Get()};
        eng::UiImage* icon[] = {shop->upgrade1MoneyImage.Get(), shop->upgrade2MoneyImage.Get(),
                                shop->upgrade3MoneyImage.Get()};
        for (int i = 0; i < 3; ++i) {
            SCOPED_TRACE(i + 1);
            EXPECT_TRUE(Same(bg[i]->color, c.affordable[i] ? green : grey));
            EXPECT_TRUE(Same(icon[i]->color, c.affordable[i] ? white : faded));
            EXPECT_TRUE(Same(ButtonOf(i + 1).colors.pressed, white));
            EXPECT_TRUE(ButtonOf(i + 1).interactable) << "pressable either way";
        }
    }
}

TEST_F(ShopLook, ButtonFourFadesItsCardAndItsGreenIcon) {
    buttonCount = 4;
    Load();
    const eng::Color icon{0.0f, 0.5849056f, 0.01235464f, 1.0f};
    // 49 and 50 lie on either side of the begin price of 50. Going from refused to affordable also
    // shows that the faded alpha comes back to 1.
    for (bool affordable : {false, true}) {
        SCOPED_TRACE(affordable);
        SetRunMoney(affordable ? 50.0f : 49.0f);
        shop->SetUpgradeSystem();   // what the frame draws, before the button applies its colour set
        const float a = affordable ? 1.0f : 0.6f;
        EXPECT_TRUE(Same(Card(4).GetComponent<eng::UiImage>()->color, eng::Color(1, 1, 1, a)));
        EXPECT_TRUE(Same(shop->upgrade4Image->color, eng::Color(icon.r, icon.g, icon.b, a)));
        EXPECT_TRUE(Same(shop->upgrade4MoneyImage->color, eng::Color(1, 1, 1, a)));
        EXPECT_TRUE(Same(ButtonOf(4).colors.pressed,
                         affordable ? eng::Color(0.76f, 0.76f, 0.76f, 1) : eng::Color(1, 1, 1, 1)));
    }
}

TEST_F(ShopLook, TheRowSitsInTheThumbZoneWithReadableText) {
    buttonCount = 4;
    Load();
    const eng::Vec2 screen = world.engine().Input().screenSize;
    // Starting from 0 makes the first card's overlap check a check against the screen's left edge.
    float lastRight = 0.0f;
    for (int n = 1; n <= 4; ++n) {
        SCOPED_TRACE(n);
        const eng::PixelRect r = Card(n).GetComponent<eng::UiRect>()->ScreenRect();
        EXPECT_LT(r.max.y, screen.y / 2.0f);
        EXPECT_GE(r.min.y, 48.0f - 0.5f) << "above the home bar's margin";
        EXPECT_GE(r.min.x, lastRight) << "no overlap with the card before";
        EXPECT_LE(r.max.x, screen.x);
        lastRight = r.max.x;
    }
    std::vector<eng::Label*> labels;
    shop->Owner().GetComponentsInChildren(labels, true);
    // Without this, a search that found no labels would let the loop pass unnoticed.
    ASSERT_FALSE(labels.empty());
    for (eng::Label* label : labels) EXPECT_GE(label->style.fontSize, 36.0f) << label->Owner().Path();
}

TEST_F(ShopLook, TheShownCardsAreCentred) {
    Load();
    const eng::PixelRect first = Card(1).GetComponent<eng::UiRect>()->ScreenRect();
    const eng::PixelRect third = Card(3).GetComponent<eng::UiRect>()->ScreenRect();
    // Equal margins mean the left edge plus the right edge give the screen width: on a width of
    // 1080, edges at 90 and 990 would add up to 1080.
    EXPECT_NEAR(first.min.x + third.max.x, world.engine().Input().screenSize.x, 1.0f);
}

TEST_F(ShopLook, TheBladeLeavesAFingerOnAButtonAlone) {
    Load();
    const eng::PixelRect r = Card(2).GetComponent<eng::UiRect>()->ScreenRect();
    world.touches().Press(1, r.Center());
    world.Tick();
    EXPECT_TRUE(blade->IsPointerOnUpgradeButton());
    // The finger stays down and began on the card, yet the answer must turn false: the blade goes
    // by where the finger is now, not by where the press started.
    world.touches().MoveTo(1, eng::Vec2(r.Center().x, r.max.y + 200.0f));
    world.Tick();
    EXPECT_FALSE(blade->IsPointerOnUpgradeButton()) << "above the row the blade cuts";
    world.touches().Release(1);
    world.Tick();
    Card(2).SetActive(false);   // the row hidden at the move to the idle world
    // The rectangle was read while the card was visible, so this press lands on the same spot with
    // only the card gone.
    world.touches().Press(1, r.Center());
    world.Tick();
    EXPECT_FALSE(blade->IsPointerOnUpgradeButton());
    world.touches().Release(1);
}

TEST_F(ShopLook, ASteadyFrameAllocatesNothing) {
    Load();
    SetRunMoney(20);
    world.Tick(10);
    const uint64_t before = eng::test::HeapAllocations();
    for (int i = 0; i < 120; ++i) {
        // Money climbs from 0 to 49 and starts over, so cards turn affordable at 10, 15 and 40 and
        // all three turn back at the wrap. 120 frames hold two full climbs. Setting the money also
        // writes label and store, so both count as measured work.
        SetRunMoney(static_cast<float>(i % 50));   // affordability flips back and forth
        world.Tick();
    }
    EXPECT_EQ(eng::test::HeapAllocations() - before, 0u);
}

}  // namespace
}  // namespace game
