// BuyAreaUI: its room's table and manager.
#include "game/idle/BuyAreaUI.h"

#include "engine/frame/Engine.h"
#include "engine/core/Log.h"
#include "game/idle/BuyAreaUIManager.h"
#include "game/idle/RoomTables.h"

namespace game {

// Binds the shared purchase panel to room 1. The room's table supplies the key prefix and the
// pieces; the manager is searched for once at start and kept for later purchases.
const RoomTable& BuyAreaUI::Table() const { return Room1Table; }

RoomManager* BuyAreaUI::FindManager() {
    buyAreaUIManager = GetEngine().FindFirstObjectOfType<BuyAreaUIManager>();
    return buyAreaUIManager.Get();
}

RoomManager* BuyAreaUI::Manager() const { return buyAreaUIManager.Get(); }

void BuyAreaUI::LogPurchase(int32_t stored) const { eng::Log::Line("%d%s", stored, Owner().Name().c_str()); }

}  // namespace game
