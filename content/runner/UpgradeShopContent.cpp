// Builds the upgrade shop: four white cards along the bottom of the 1080 x 1920 reference
// canvas, each with its level on top, an icon and a caption, and its price with the note icon
// on a pill that the shop tints green or grey. The cards shown are centred in one row.
#include "content/runner/UpgradeShopContent.h"

#include <array>

#include "content/art/InterfaceSprites.h"
#include "content/kit/Palette.h"
#include "content/level/Economy.h"
#include "content/kit/Widgets.h"
#include "engine/core/SetupError.h"
#include "engine/physics/Physics2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiShapes.h"
#include "game/economy/UpgradeSystemManager.h"

namespace content {
namespace {

using eng::Vec2;

constexpr Vec2 CardSize{230.0f, 256.0f};
constexpr float CardGap = 24.0f;
constexpr int CardRadius = 28;
constexpr int PillRadius = 20;

// Keeps the screen box of a button on its rectangle, so the blade's ray sees the button where
// it is drawn on any screen. It belongs to the interface layer; until that layer syncs boxes
// itself the shop's buttons carry this.
class ScreenBoxFollowsRect : public eng::Cloneable<ScreenBoxFollowsRect> {
protected:
    void OnStart() override { Follow(); }
    void OnFrame(float) override { Follow(); }

private:
    void Follow() {
        auto* rect = Owner().GetComponent<eng::UiRect>();
        auto* box = Owner().GetComponent<eng::ScreenBoxCollider>();
        if (!rect || !box) return;
        const eng::PixelRect r = rect->ScreenRect();
        box->SetRect(r.Center(), r.Size());
    }
};

using kit::Pinned;

// The card's texts: white with an outline on the icon and the green pill, dark on the card.
eng::Label& Text(eng::SceneObject& o, const char* text, float size, bool onColour) {
    return onColour ? kit::OutlinedText(o, text, size) : kit::DarkText(o, text, size);
}

struct CardLook {
    const char* name;
    const char* caption;
    std::shared_ptr<const eng::Image> icon;
    Vec2 iconSize;          // reference pixels, in the sprite's proportions
    const char* iconText;   // drawn over the icon, or nullptr
    bool hasPriceBg;
};

void Card(eng::Engine& e, eng::SceneObject& row, const CardLook& look, float x, bool active) {
    eng::SceneObject& card = Pinned(e, look.name, row, {0.5f, 0.0f}, {x, 0.0f}, CardSize);
    kit::InSafeArea(*card.GetComponent<eng::UiRect>());   // above a home bar
    // The card: the image the shop fades and the button tints. No shadow: a child would draw over it.
    kit::RoundedPanel(card, Palette::White, true, CardRadius);
    auto& button = card.AddComponent<eng::Button>();
    button.colors.highlighted = eng::Color(0.96f, 0.96f, 0.96f, 1.0f);
    card.AddComponent<eng::ScreenBoxCollider>();
    card.AddComponent<ScreenBoxFollowsRect>();

    Text(Pinned(e, "Level", card, {0.5f, 1.0f}, {0.0f, -10.0f}, {210.0f, 46.0f}), "LVL 1", 40.0f, false);

    eng::SceneObject& icon = Pinned(e, "Image", card, {0.5f, 1.0f}, {0.0f, -58.0f}, look.iconSize);
    kit::Picture(icon, look.icon);
    if (look.iconText) Text(kit::Stretched(e, "Text", icon), look.iconText, 44.0f, true);
    Text(Pinned(e, "Caption", card, {0.5f, 1.0f}, {0.0f, -144.0f}, {220.0f, 40.0f}), look.caption, 36.0f, false);

    // The price: on a pill for buttons 1 to 3, straight on the card for button 4.
    const Vec2 pillSize{206.0f, 60.0f};
    const Vec2 pillAt{0.0f, 8.0f};
    if (look.hasPriceBg)
        kit::RoundedPanel(Pinned(e, "MoneyBg", card, {0.5f, 0.0f}, pillAt, pillSize), Palette::White, false, PillRadius);
    kit::Picture(Pinned(e, "Money", card, {0.5f, 0.0f}, pillAt + Vec2(-68.0f, 10.0f), {60.0f, 38.0f}),
                 InterfaceSprites::NoteIcon());
    Text(Pinned(e, "MoneyAmount", card, {0.5f, 0.0f}, pillAt + Vec2(30.0f, 2.0f), {136.0f, 56.0f}), "0", 40.0f,
         look.hasPriceBg);
    card.SetActive(active);
}

}  // namespace

game::UpgradeSystemManager& BuildUpgradeShop(eng::Engine& e, int buttonCount) {
    eng::SceneObject* canvas = e.FindByName("Canvas");
    eng::SceneObject* row = canvas ? canvas->FindChild("UpgradeButtons") : nullptr;
    if (!row) eng::FailSetup("BuildUpgradeShop: the scene has no \"Canvas/UpgradeButtons\"");

    // The prices are the economy's (content/level/Economy).
    auto& shop = row->AddComponent<game::UpgradeSystemManager>();
    shop.upgradeButtonCount = buttonCount;
    const ShopEconomy& prices = ShopPrices();
    shop.percent = prices.percent;
    auto card = [](const CardPrices& p, int32_t& begin, int32_t& step, std::array<int32_t*, 10> table) {
        begin = p.begin;
        for (std::size_t i = 0; i < table.size(); ++i) *table[i] = p.steps[i];
        step = p.steps[0];
    };
    card(prices.notes, shop.upgrade1BeginMoney, shop.upgrade1IncreasingMoneyAmountPerLevel,
         {&shop.upgrade1Level1, &shop.upgrade1Level2, &shop.upgrade1Level3, &shop.upgrade1Level4, &shop.upgrade1Level5,
          &shop.upgrade1Level6, &shop.upgrade1Level7, &shop.upgrade1Level8, &shop.upgrade1Level9, &shop.upgrade1Level10});
    card(prices.value, shop.upgrade2BeginMoney, shop.upgrade2IncreasingMoneyAmountPerLevel,
         {&shop.upgrade2Level1, &shop.upgrade2Level2, &shop.upgrade2Level3, &shop.upgrade2Level4, &shop.upgrade2Level5,
          &shop.upgrade2Level6, &shop.upgrade2Level7, &shop.upgrade2Level8, &shop.upgrade2Level9, &shop.upgrade2Level10});
    card(prices.autoCut, shop.upgrade3BeginMoney, shop.upgrade3IncreasingMoneyAmountPerLevel,
         {&shop.upgrade3Level1, &shop.upgrade3Level2, &shop.upgrade3Level3, &shop.upgrade3Level4, &shop.upgrade3Level5,
          &shop.upgrade3Level6, &shop.upgrade3Level7, &shop.upgrade3Level8, &shop.upgrade3Level9, &shop.upgrade3Level10});
    shop.upgrade4BeginMoney = prices.bonusBegin;
    shop.upgrade4IncreasingMoneyAmountPerLevel = prices.bonusStep;

    const CardLook looks[game::UpgradeSystemBaseManager::ButtonCount] = {
        {"Upgrade1", "NOTES", InterfaceSprites::NoteIcon(), {136.0f, 82.0f}, "+1", true},
        {"Upgrade2", "VALUE", InterfaceSprites::NoteIcon(), {136.0f, 82.0f}, "$$", true},
        {"Upgrade3", "AUTO CUT", InterfaceSprites::Hand(), {62.0f, 84.0f}, nullptr, true},
        {"Upgrade4", "BONUS", eng::UiShapes::Disc(40), {84.0f, 84.0f}, "$", false},
    };
    // The shown cards are centred; the rest continue the row, hidden until a scene shows them.
    const int shown = shop.upgradeButtonCount >= 1 && shop.upgradeButtonCount <= 4 ? shop.upgradeButtonCount : 4;
    const float pitch = CardSize.x + CardGap;
    for (int i = 0; i < game::UpgradeSystemBaseManager::ButtonCount; ++i) {
        const float x = (static_cast<float>(i) - static_cast<float>(shown - 1) * 0.5f) * pitch;
        Card(e, *row, looks[i], x, i < shown);
    }
    return shop;
}

}  // namespace content
