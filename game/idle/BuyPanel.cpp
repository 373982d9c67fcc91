// The purchase panels' price label, the purchase and what it shows.
#include "game/idle/BuyPanel.h"

#include <string>

#include "engine/frame/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SetupError.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "game/economy/MoneyManager.h"
#include "game/frame/SettingsKeys.h"
#include "game/guidance/Sounds.h"
#include "game/guidance/Vibrations.h"
#include "game/idle/RoomManager.h"
#include "game/idle/RoomTables.h"

namespace game {

// Takes a purchase from the tap to the visible model. The bought flag is loaded on creation, and
// the start binds the price label and the button. A click runs SetMoneyNewArea, which checks and
// charges the bank and then hands over to BuyObject to store and show the piece. The room's
// subclass supplies the table, the manager and the flag these steps work on.
void BuyPanel::OnCreate() {
    IsBoughtFlag() = GetEngine().Store().GetInt(SettingsKeys::ComposedKey(Table().prefix, Owner().Name()));
}

void BuyPanel::OnStart() {
    eng::SceneObject* price = Owner().FindChild(RoomNames::PanelPrice);
    moneyAmount = price ? price->GetComponent<eng::Label>() : nullptr;
    if (!moneyAmount)
        eng::FailSetup("no label on \"%s\": add a label child named \"%s\"", RoomNames::PanelPrice, RoomNames::PanelPrice);
    moneyAmount->SetNumber(needMoney);
    // The result is only tested here; BuyObject gets the manager through Manager() at the time of
    // purchase.
    if (!FindManager())
        eng::FailSetup("the scene has no manager for this room");
    button = Owner().GetComponent<eng::Button>();
    if (!button) eng::FailSetup("no button on the panel: add one beside the purchase component");
    button->onClick.AddListener(this, [this] { SetMoneyNewArea(); });
}

void BuyPanel::SetMoneyNewArea() {
    MoneyManager* bank = MoneyManager::Instance();
    if (!bank) eng::FailSetup("the scene has no MoneyManager");
    const float price = static_cast<float>(needMoney);
    // A balance equal to the price is enough: 500 in the bank buys a piece for 500 and leaves 0.
    if (bank->money >= price) {
        // The charge belongs here because BuyObject takes no money itself.
        bank->IncreaseMoneyAndWrite(-price);
        Sounds::Purchase();
        BuyObject();
    } else {
        Vibrations::Failure();
        Sounds::Refused();
    }
}

void BuyPanel::BuyObject() {
    eng::SettingsStore& store = GetEngine().Store();
    const SettingsKeys::ComposedKey key(Table().prefix, Owner().Name());
    IsBoughtFlag() = 1;
    // Stored ahead of the lookups below, which can end the method early, so a paid purchase is on
    // record whatever they find.
    store.SetInt(key, 1);
    LogPurchase(store.GetInt(key));

    RoomManager* manager = Manager();
    if (!manager) eng::FailSetup("its room manager is gone");
    const RoomPiece* piece = Table().ByPanel(Owner().Name());
    if (!piece) return;   // a panel named after no piece shows and counts nothing
    const auto index = static_cast<std::size_t>(piece->index);
    // A list that is too short gives null instead of an out-of-range read. A negative index is
    // covered too, since the cast to size_t turns it into a huge number.
    eng::SceneObject* model = index < manager->buyableObjects.size() ? manager->buyableObjects[index].Get() : nullptr;
    if (!model)
        eng::FailSetup("the manager has no model at %zu", index);
    manager->ShowModel(*model);
    Sounds::FurniturePlaced();
    eng::SceneObject* spot = model->Parent();
    if (spot) {
        AfterModelShown(*piece, *spot);
        if (piece->twoButtons) {
            if (eng::SceneObject* s = spot->FindChild(RoomNames::SignLeft)) s->SetActive(false);
            if (eng::SceneObject* s = spot->FindChild(RoomNames::SignRight)) s->SetActive(false);
        } else if (eng::SceneObject* s = spot->FindChild(RoomNames::Sign)) {
            s->SetActive(false);
        }
    }
    Owner().SetActive(false);
    // BuySpot::OnStart raises this same counter for pieces found in the store; this line counts
    // those bought during play.
    ++manager->BoughtCounter();
}

void BuyPanel::LogPurchase(int32_t stored) const { eng::Log::Line("%d", stored); }

}  // namespace game
