// A buy spot of room 3; the table's spot carries the spots of the three pieces that stand on it and brings them out 3 s after a load with the table bought.
#pragma once

#include "engine/routines/Routine.h"
#include "game/idle/BuySpot.h"

namespace game {

class BuyIdle3UIManager;

class BuyIdle3 : public eng::Cloneable<BuyIdle3, BuySpot> {
public:
    eng::Ref<BuyIdle3UIManager> buyIdle3UIManager;   // found in the scene when the spot starts

    // Room 3's table spot: 3 s after a load with the table bought, its table-top spots come out.
    static constexpr float TableObjectsDelay = 3.0f;
    eng::Routine OnTableObjects();

protected:
    RoomManager* FindManager() override;
    RoomManager* Manager() const override;
    void ShownAtStart(const RoomPiece& piece) override;
};

}  // namespace game
