// A purchase panel of room 3; buying the table also brings out the spots of the pieces on it.
#pragma once

#include "game/idle/BuyPanel.h"

namespace game {

class BuyIdle3UIManager;

class BuyIdle3UI : public eng::Cloneable<BuyIdle3UI, BuyPanel> {
public:
    eng::Ref<BuyIdle3UIManager> buyIdle3UIManager;   // found in the scene when the panel starts
    int32_t isBoughtIdle3 = 0;                     // 1 once bought; read from the store when the panel is created

protected:
    const RoomTable& Table() const override;
    RoomManager* FindManager() override;
    RoomManager* Manager() const override;
    int32_t& IsBoughtFlag() override { return isBoughtIdle3; }
    void AfterModelShown(const RoomPiece& piece, eng::SceneObject& spot) override;
};

}  // namespace game
