// The rooms' buy signs in the shipped level, as a player sees them on arrival in the idle world
// at 540 x 960: each shows its piece's picture and price, dims while the bank is short, is the
// size of a thumb and keeps clear of every other sign; the idle hint's hand points at the
// couch's own sign.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "content/scenes/SceneList.h"
#include "content/idle/RoomSignFace.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Label.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSystem.h"
#include "game/economy/MoneyManager.h"
#include "game/frame/GManager.h"
#include "tests/support/TestWorld.h"

namespace game::test {
namespace {

// Plays the shipped level from a prepared store up to the arrival in the idle world, then measures
// the room's signs in screen pixels. The constructor does the whole journey, so a test begins with
// the player already in the room, and Signs takes a snapshot of what is visible at that moment.
// The rectangles in a snapshot stay as they were measured, but its sign pointer leads to the live
// component and must not outlive the Arrival. Tests that change the bank tick the world before
// they look again.
struct Arrival {
    Arrival(int room, float bank, std::vector<const char*> bought = {}) {
        world.EnablePhysics();
        world.touches().SetScreenSize({540.0f, 960.0f});
        world.store().SetInt("Level", 1);
        world.store().SetInt("TutorialShowed", 2);
        world.store().SetInt("IdleArea", room);
        world.store().SetFloat("Money", bank);
        for (const char* key : bought) world.store().SetInt(key, 1);
        // The run's earnings are added to the bank on the way in, so a test that passes a bank of
        // 0 still arrives with 500.
        world.store().SetFloat("CurrentMoney", 500.0f);
        const auto& level = content::ShippedScenes()[1];
        world.LoadScene(level.build, level.name);
        world.Tick(3);
        world.touches().Press(0, {270.0f, 800.0f});   // the start tap
        world.Tick();
        // Released a tick after the press, so that the two reach the game as separate events of
        // one tap.
        world.touches().Release(0);
        world.Tick(3);
        e.FindFirstObjectOfType<GManager>()->IdleTransition();
        world.RunFor(3.5f);   // past the loading screen, and room 3's desk has brought out its spots
    }
    // The signs the player sees: the card and its price tag, by the spot's name.
    struct Seen {
        // The names of the two objects above the button, such as "CouchParent/Canvas".
        std::string spot;
        eng::PixelRect card, tag;
        const content::SignAffordance* sign;
    };
    std::vector<Seen> Signs() {
        std::vector<content::SignAffordance*> all;
        e.FindObjectsOfType(all);
        std::vector<Seen> seen;
        for (content::SignAffordance* s : all) {
            eng::SceneObject& button = s->Owner();
            // Signs of the other rooms and of spots not yet brought out may exist in the scene but
            // are inactive.
            if (!button.IsActiveInHierarchy()) continue;
            const eng::CanvasGroup* group = button.Parent()->GetComponent<eng::CanvasGroup>();
            // A sign can be active and still fully faded out by its group; without a group it
            // counts as visible.
            if (group && group->alpha <= 0.0f) continue;
            // This relies on the sign's layout: two parents above the button, and children "Card"
            // and "PriceTag" that each have a UiRect.
            seen.push_back({button.Parent()->Parent()->Name() + "/" + button.Parent()->Name(),
                            button.FindChild("Card")->GetComponent<eng::UiRect>()->ScreenRect(),
                            button.FindChild("PriceTag")->GetComponent<eng::UiRect>()->ScreenRect(), s});
        }
        return seen;
    }
    // Declared first because the two members below are built from it. All three exist before the
    // constructor's body runs, so the UI system is in place when the scene loads.
    eng::test::TestWorld world;
    eng::Engine& e = world.engine();
    eng::UiSystem ui{world.engine()};
};

// Strict comparisons let edges touch: a rectangle ending at x = 100 does not overlap one that
// starts there.
bool Overlap(const eng::PixelRect& a, const eng::PixelRect& b) {
    return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}

std::string Show(const eng::PixelRect& r) {
    return "[" + std::to_string(int(r.min.x)) + "," + std::to_string(int(r.min.y)) + " .. " +
           std::to_string(int(r.max.x)) + "," + std::to_string(int(r.max.y)) + "]";
}

// The name also becomes the end of the test's name, so it may hold only letters, digits and
// underscores. The strings in bought are store keys set to 1 before loading.
struct RoomCase {
    const char* name;
    int room;
    std::vector<const char*> bought;
    std::size_t signs;   // seen on arrival
};

// GoogleTest finds this by its name and argument type, and prints the case by name instead of as
// raw bytes.
void PrintTo(const RoomCase& c, std::ostream* os) { *os << c.name; }

class SignsOnArrival : public ::testing::TestWithParam<RoomCase> {};

TEST_P(SignsOnArrival, EachIsAThumbWideAndKeepsClearOfEveryOther) {
    const RoomCase& c = GetParam();
    Arrival w(c.room, 0.0f, c.bought);
    const auto signs = w.Signs();
    std::string all;
    // Gathered up front so that a wrong count lists every sign that was seen and where.
    for (const auto& s : signs) all += s.spot + " " + Show(s.card) + " " + Show(s.tag) + "\n";
    EXPECT_EQ(signs.size(), c.signs) << all;
    for (std::size_t i = 0; i < signs.size(); ++i) {
        EXPECT_GE(signs[i].card.Width(), 44.0f) << signs[i].spot;
        EXPECT_GE(signs[i].card.Height(), 44.0f) << signs[i].spot;
        // Starting at i + 1 compares each pair once and never a sign with itself, so a price tag
        // may lie on its own card. Card and tag are crossed both ways, which makes four checks a
        // pair.
        for (std::size_t j = i + 1; j < signs.size(); ++j)
            for (const auto& [a, b] : {std::pair{signs[i].card, signs[j].card}, std::pair{signs[i].card, signs[j].tag},
                                       std::pair{signs[i].tag, signs[j].card}, std::pair{signs[i].tag, signs[j].tag}})
                EXPECT_FALSE(Overlap(a, b)) << signs[i].spot << " " << Show(a) << " and " << signs[j].spot << " "
                                            << Show(b);
    }
}

// Buying room 3's desk brings out more spots, so its 6 signs become 8 and the crowded layout gets
// a case of its own.
INSTANTIATE_TEST_SUITE_P(
    Rooms, SignsOnArrival,
    ::testing::Values(RoomCase{"Room1", 1, {}, 8}, RoomCase{"Room2", 2, {}, 7}, RoomCase{"Room3", 3, {}, 6},
                      RoomCase{"Room3WithItsDesk", 3, {"IsBought3TableUI"}, 8}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(IdleHint, ItsFingertipRestsOnTheCouchsOwnSign) {
    Arrival w(1, 0.0f);
    const auto signs = w.Signs();
    eng::SceneObject* hand = w.e.FindByName("CouchParent")->FindChild("TutorialHints/IdleHint/Hand");
    ASSERT_NE(hand, nullptr);
    ASSERT_TRUE(hand->IsActiveInHierarchy());
    // The fingertip is the hand's local origin carried to the screen, so the picture must keep its
    // finger at that point.
    const eng::Vec2 tip = eng::UiLayout::Of(*hand).toScreen.Apply(eng::Vec2(0.0f));
    const Arrival::Seen* nearest = nullptr;
    float best = 1e9f;
    for (const auto& s : signs) {
        const eng::Vec2 d = tip - s.card.Center();
        // Distance and sign are updated together. The nearest one is found first, so a failure
        // names the sign the hand points at instead.
        if (eng::Length(d) < best) best = eng::Length(d), nearest = &s;
    }
    ASSERT_NE(nearest, nullptr);
    EXPECT_EQ(nearest->spot, "CouchParent/Canvas");
    EXPECT_TRUE(nearest->card.Contains(tip)) << "the finger touches the card, not the floor between signs";
    // The hand leaves the picture's middle and the price clear.
    const eng::PixelRect handBox = eng::UiLayout::Bounds(eng::UiLayout::Of(*hand));
    EXPECT_FALSE(handBox.Contains(nearest->card.Center()));
    EXPECT_FALSE(handBox.Contains(nearest->tag.Center()));
}

TEST(SignAffordance, ASignLightsUpOnceTheBankCoversItsPrice) {
    Arrival w(1, 0.0f);
    // Takes a fresh snapshot on each call and returns a copy, since the list it searches is gone
    // afterwards. If the couch is missing, the sign pointer in the result is null, which the
    // assertion below catches.
    auto couch = [&] {
        for (const auto& s : w.Signs())
            if (s.spot == "CouchParent/Canvas") return s;
        ADD_FAILURE() << "no couch sign";
        return Arrival::Seen{};
    };
    ASSERT_NE(couch().sign, nullptr);
    // The component itself, so later calls to Covered see each new balance without another
    // snapshot.
    const auto* sign = couch().sign;
    EXPECT_TRUE(sign->Covered()) << "the run's 500 came into the bank";
    MoneyManager::Instance()->money = 0.0f;
    // The picture and frame are read only after a tick, which gives the sign the chance to follow
    // the new balance.
    w.world.Tick();
    const eng::Button* card = sign->Owner().GetComponent<eng::Button>();
    const eng::UiImage* picture = sign->Owner().FindChild("Card/Picture")->GetComponent<eng::UiImage>();
    const eng::Label* price = sign->Owner().FindChild("PriceTag/Price")->GetComponent<eng::Label>();
    EXPECT_EQ(price->Text(), "150");
    EXPECT_FALSE(sign->Covered());
    EXPECT_LT(picture->color.a, 1.0f);
    const eng::Color shortColour = card->colors.normal;

    // The two sides of the limit: 149 is short of the price of 150, and exactly 150 covers it.
    MoneyManager::Instance()->money = 149.0f;
    w.world.Tick();
    EXPECT_FALSE(sign->Covered()) << "one short is short";
    MoneyManager::Instance()->money = 150.0f;
    w.world.Tick();
    EXPECT_TRUE(sign->Covered());
    EXPECT_FLOAT_EQ(picture->color.a, 1.0f);
    EXPECT_NE(card->colors.normal.g, shortColour.g) << "the frame turns green";
    // The lit state is not kept: once the bank falls below the price, the sign returns to the same
    // colour as before.
    MoneyManager::Instance()->money = 0.0f;   // spent elsewhere
    w.world.Tick();
    EXPECT_FALSE(sign->Covered());
    EXPECT_FLOAT_EQ(card->colors.normal.g, shortColour.g);
}

}  // namespace
}  // namespace game::test
