// BuyNewObject: finds its room's manager.
#include "game/idle/BuyNewObject.h"

#include "engine/frame/Engine.h"
#include "game/idle/BuyAreaUIManager.h"

namespace game {

// Searches the scene for room 1's manager at start and keeps the reference, so a later tap needs
// no search.
RoomManager* BuyNewObject::FindManager() {
    buyAreaUIManager = GetEngine().FindFirstObjectOfType<BuyAreaUIManager>();
    return buyAreaUIManager.Get();
}

RoomManager* BuyNewObject::Manager() const { return buyAreaUIManager.Get(); }

}  // namespace game
