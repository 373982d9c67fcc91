// A buy spot of room 1.
#pragma once

#include "game/idle/BuySpot.h"

namespace game {

class BuyAreaUIManager;

class BuyNewObject : public eng::Cloneable<BuyNewObject, BuySpot> {
public:
    eng::Ref<BuyAreaUIManager> buyAreaUIManager;   // found in the scene when the spot starts

protected:
    RoomManager* FindManager() override;
    RoomManager* Manager() const override;
};

}  // namespace game
