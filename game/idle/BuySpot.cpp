// The buy spots' start, their buttons and the panel tint.
#include "game/idle/BuySpot.h"

#include "engine/frame/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SetupError.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiImage.h"
#include "game/economy/MoneyManager.h"
#include "game/idle/BuyPanel.h"
#include "game/idle/RoomManager.h"
#include "game/idle/RoomTables.h"

namespace game {
namespace {

// Brings a room's spots into line with the stored purchases and leads from a tap to the right
// panel. At start a spot walks the room table, shows and counts its bought pieces, and then wires
// its buttons to OpenButtons. A tap finds the piece by the spot's name, takes the price from the
// BuyPanel on its panel and tints that panel through SetUI. No money moves here: the purchase is
// left to BuyPanel.
eng::Button& ButtonUnder(const eng::SceneObject& spot, const char* sign) {
    eng::SceneObject* sceneSign = spot.FindChild(sign);
    eng::SceneObject* o = sceneSign ? sceneSign->FindChild(RoomNames::Button) : nullptr;
    eng::Button* b = o ? o->GetComponent<eng::Button>() : nullptr;
    if (!b) eng::FailSetup("no button on \"%s/%s\": give the sign a child \"%s\" with one", sign, RoomNames::Button,
                           RoomNames::Button);
    return *b;
}

// Replaces the whole colour, not just its alpha, so callers must pass the full tint each time.
void Tint(const eng::SceneObject& ui, const char* child, eng::Color color) {
    eng::SceneObject* o = ui.FindChild(child);
    eng::UiImage* image = o ? o->GetComponent<eng::UiImage>() : nullptr;
    if (!image) eng::FailSetup("purchase panel '%s': no image on \"%s\"", ui.Path().c_str(), child);
    image->color = color;
}

// A missing child is skipped silently, unlike in ButtonUnder, where a missing button is a setup
// failure.
void Show(eng::SceneObject* o, bool shown) {
    if (o) o->SetActive(shown);
}

}  // namespace

void BuySpot::OnStart() {
    RoomManager* manager = FindManager();
    if (!manager)
        eng::FailSetup("the scene has no manager for this room");
    const RoomTable& table = manager->Table();
    eng::SettingsStore& store = GetEngine().Store();
    const RoomPiece* own = table.BySpot(Owner().Name());
    const bool twoButtons = own && own->twoButtons;
    for (const RoomPiece& piece : table.pieces) {
        // The stored value must be exactly 1. The loop does not stop at a match, so if several
        // rows name this spot, each bought one is shown and counted.
        if (store.GetInt(piece.key) != 1 || Owner().Name() != piece.spot) continue;
        ShownAtStart(piece);
        Show(Owner().FindChild(piece.model), true);
        if (twoButtons) {
            Show(Owner().FindChild(RoomNames::SignLeft), false);
            Show(Owner().FindChild(RoomNames::SignRight), false);
        } else {
            Show(Owner().FindChild(RoomNames::Sign), false);
        }
        ++manager->BoughtCounter();
    }

    // Spots of bought pieces are wired too; their signs are hidden.
    if (twoButtons) {
        button = &ButtonUnder(Owner(), RoomNames::SignLeft);
        button2 = &ButtonUnder(Owner(), RoomNames::SignRight);
        button2->onClick.AddListener(this, [this] { OpenButtons(); });
    } else {
        button = &ButtonUnder(Owner(), RoomNames::Sign);
    }
    button->onClick.AddListener(this, [this] { OpenButtons(); });
}

void BuySpot::OpenButtons() {
    RoomManager* manager = Manager();
    if (!manager) eng::FailSetup("its room manager is gone");
    const RoomTable& table = manager->Table();
    const RoomPiece* piece = table.BySpot(Owner().Name());
    if (!piece) return;   // a spot named after no piece opens nothing
    // Panels are addressed by the piece's row in the table, so the manager's panel order has to
    // follow table.pieces.
    eng::SceneObject* panel = manager->Panel(table.RowOf(*piece)).Get();
    if (!panel) eng::FailSetup("the manager has no panel \"%s\"", piece->panel);
    BuyPanel* purchase = panel->GetComponent<BuyPanel>();
    if (!purchase) eng::FailSetup("purchase panel '%s': no purchase component", panel->Path().c_str());
    // The tint is worked out at each tap and does not follow later changes of the balance;
    // BuyPanel checks the bank again before it charges.
    SetUI(static_cast<float>(purchase->needMoney), *panel);
    // Exactly the tapped piece's panel stays visible.
    for (std::size_t row = 0; row < table.pieces.size(); ++row) {
        eng::SceneObject* other = manager->Panel(row).Get();
        if (other && other != panel) other->SetActive(false);
    }
    panel->SetActive(true);
}

void BuySpot::SetUI(float money, eng::SceneObject& ui) {
    MoneyManager* bank = MoneyManager::Instance();
    if (!bank) eng::FailSetup("the scene has no MoneyManager");
    // Uses the same >= as BuyPanel::SetMoneyNewArea, so the look agrees with the outcome: for a
    // price of 500, a balance of 500 gives alpha 1.0 and 499 gives 0.6.
    const float a = bank->money >= money ? AffordableAlpha : UnaffordableAlpha;
    Tint(ui, RoomNames::PanelBg, eng::Color{1.0f, 1.0f, 1.0f, a});
    Tint(ui, RoomNames::PanelPicture, eng::Color{1.0f, 1.0f, 1.0f, a});
    // Colour channels run from 0 to 1, hence the division: 219 / 255 is about 0.86.
    Tint(ui, RoomNames::PanelMoneyBg, eng::Color{32.0f / 255.0f, 219.0f / 255.0f, 0.0f, a});
}

}  // namespace game
