// A purchase panel of room 2.
#pragma once

#include "game/idle/BuyPanel.h"

namespace game {

class BuyIdle2UIManager;

class BuyIdle2UI : public eng::Cloneable<BuyIdle2UI, BuyPanel> {
public:
    eng::Ref<BuyIdle2UIManager> buyIdle2UIManager;   // found in the scene when the panel starts
    int32_t isBoughtIdle2 = 0;                     // 1 once bought; read from the store when the panel is created

protected:
    const RoomTable& Table() const override;
    RoomManager* FindManager() override;
    RoomManager* Manager() const override;
    int32_t& IsBoughtFlag() override { return isBoughtIdle2; }
};

}  // namespace game
