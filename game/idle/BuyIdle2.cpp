// BuyIdle2: finds its room's manager.
#include "game/idle/BuyIdle2.h"

#include "engine/frame/Engine.h"
#include "game/idle/BuyIdle2UIManager.h"

namespace game {

// Searches the scene for room 2's manager at start and keeps the reference, so a later tap needs
// no search.
RoomManager* BuyIdle2::FindManager() {
    buyIdle2UIManager = GetEngine().FindFirstObjectOfType<BuyIdle2UIManager>();
    return buyIdle2UIManager.Get();
}

RoomManager* BuyIdle2::Manager() const { return buyIdle2UIManager.Get(); }

}  // namespace game
