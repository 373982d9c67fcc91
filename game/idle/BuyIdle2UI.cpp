// BuyIdle2UI: its room's table and manager.
#include "game/idle/BuyIdle2UI.h"

#include "engine/frame/Engine.h"
#include "game/idle/BuyIdle2UIManager.h"
#include "game/idle/RoomTables.h"

namespace game {

// Binds the shared purchase panel to room 2: the table gives prefix and pieces, and the manager
// found at start serves each later purchase.
const RoomTable& BuyIdle2UI::Table() const { return Room2Table; }

RoomManager* BuyIdle2UI::FindManager() {
    buyIdle2UIManager = GetEngine().FindFirstObjectOfType<BuyIdle2UIManager>();
    return buyIdle2UIManager.Get();
}

RoomManager* BuyIdle2UI::Manager() const { return buyIdle2UIManager.Get(); }

}  // namespace game
