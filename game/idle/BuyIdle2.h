// A buy spot of room 2.
#pragma once

#include "game/idle/BuySpot.h"

namespace game {

class BuyIdle2UIManager;

class BuyIdle2 : public eng::Cloneable<BuyIdle2, BuySpot> {
public:
    eng::Ref<BuyIdle2UIManager> buyIdle2UIManager;   // found in the scene when the spot starts

protected:
    RoomManager* FindManager() override;
    RoomManager* Manager() const override;
};

}  // namespace game
