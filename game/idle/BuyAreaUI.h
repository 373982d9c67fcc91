// A purchase panel of room 1.
#pragma once

#include "game/idle/BuyPanel.h"

namespace game {

class BuyAreaUIManager;

class BuyAreaUI : public eng::Cloneable<BuyAreaUI, BuyPanel> {
public:
    eng::Ref<BuyAreaUIManager> buyAreaUIManager;   // found in the scene when the panel starts
    int32_t isBought = 0;                     // 1 once bought; read from the store when the panel is created

protected:
    const RoomTable& Table() const override;
    RoomManager* FindManager() override;
    RoomManager* Manager() const override;
    int32_t& IsBoughtFlag() override { return isBought; }
    void LogPurchase(int32_t stored) const override;
};

}  // namespace game
