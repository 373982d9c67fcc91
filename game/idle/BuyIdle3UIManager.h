// Room 3's manager: the nine purchase panels, the count of bought pieces and the completion,
// which clears the furniture of all three rooms so the cycle starts again with room 1 empty.
#pragma once

#include "game/idle/RoomManager.h"

namespace game {
class BuyAreaUIManager;
class BuyIdle2UIManager;
}  // namespace game

namespace game {

class BuyIdle3UIManager : public eng::Cloneable<BuyIdle3UIManager, RoomManager> {
public:
    eng::Ref<BuyAreaUIManager> buyAreaUIManager;     // found at start
    eng::Ref<BuyIdle2UIManager> buyIdle2UIManager;   // found at start
    eng::Ref<eng::SceneObject> tableUI;
    eng::Ref<eng::SceneObject> courtainUI;
    eng::Ref<eng::SceneObject> chairUI;
    eng::Ref<eng::SceneObject> watchUI;
    eng::Ref<eng::SceneObject> carpterUI;
    eng::Ref<eng::SceneObject> shelfUI;
    eng::Ref<eng::SceneObject> lampUI;
    eng::Ref<eng::SceneObject> computerUI;
    eng::Ref<eng::SceneObject> plantUI;
    int32_t currentBoughtIdle3Area = 0;   // pieces bought, counted in this load

    const RoomTable& Table() const override { return Room3Table; }
    eng::Ref<eng::SceneObject>& Panel(std::size_t row) override;
    int32_t& BoughtCounter() override { return currentBoughtIdle3Area; }

    // Every furniture key of the three rooms back to 0 and their counters with them; the
    // models on screen stay until the next load.
    void FalseAllIdleArea();

protected:
    void OnStart() override;
    void BeforeCompletion() override { FalseAllIdleArea(); }
    int32_t NextIdleArea() const override { return 0; }   // 0: begin again with room 1
};

}  // namespace game
