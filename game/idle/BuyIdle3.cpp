// BuyIdle3: finds its room's manager; the table's spot brings out the spots on it.
#include "game/idle/BuyIdle3.h"

#include "engine/frame/Engine.h"
#include "game/idle/BuyIdle3UIManager.h"
#include "game/idle/RoomTables.h"

namespace game {

RoomManager* BuyIdle3::FindManager() {
    buyIdle3UIManager = GetEngine().FindFirstObjectOfType<BuyIdle3UIManager>();
    return buyIdle3UIManager.Get();
}

RoomManager* BuyIdle3::Manager() const { return buyIdle3UIManager.Get(); }

void BuyIdle3::ShownAtStart(const RoomPiece& piece) {
    if (std::string_view(piece.spot) == RoomNames::TableSpot) StartRoutine(OnTableObjects());
}

eng::Routine BuyIdle3::OnTableObjects() {
    co_await eng::WaitSeconds(TableObjectsDelay);
    // A hidden spot has not started; each shows and counts its own piece once shown.
    for (const char* name : RoomNames::TableTopSpots)
        if (eng::SceneObject* top = Owner().FindChild(name)) top->SetActive(true);
}

}  // namespace game
