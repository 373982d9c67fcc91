// BuyIdle3UI: its room's table and manager.
#include "game/idle/BuyIdle3UI.h"

#include "engine/frame/Engine.h"
#include "game/idle/BuyIdle3UIManager.h"
#include "game/idle/RoomTables.h"

namespace game {

// Binds the shared purchase panel to room 3 through its table and the manager kept from start, and
// adds a step of its own to the table's purchase.
const RoomTable& BuyIdle3UI::Table() const { return Room3Table; }

RoomManager* BuyIdle3UI::FindManager() {
    buyIdle3UIManager = GetEngine().FindFirstObjectOfType<BuyIdle3UIManager>();
    return buyIdle3UIManager.Get();
}

RoomManager* BuyIdle3UI::Manager() const { return buyIdle3UIManager.Get(); }

// Runs inside the purchase, so the table-top spots appear without a new load.
void BuyIdle3UI::AfterModelShown(const RoomPiece& piece, eng::SceneObject& spot) {
    if (std::string_view(piece.spot) != RoomNames::TableSpot) return;
    for (const char* name : RoomNames::TableTopSpotsAtPurchase)
        if (eng::SceneObject* top = spot.FindChild(name)) top->SetActive(true);
}

}  // namespace game
