// Room 2's manager: the seven purchase panels, the count of bought pieces and the completion.
#pragma once

#include "game/idle/RoomManager.h"

namespace game {

class BuyIdle2UIManager : public eng::Cloneable<BuyIdle2UIManager, RoomManager> {
public:
    eng::Ref<eng::SceneObject> bedUI;
    eng::Ref<eng::SceneObject> courtainUI;
    eng::Ref<eng::SceneObject> lampUI;
    eng::Ref<eng::SceneObject> plantUI;
    eng::Ref<eng::SceneObject> tableUI;
    eng::Ref<eng::SceneObject> pictureUI;
    eng::Ref<eng::SceneObject> carpetUI;
    int32_t currentBoughtIdle2Area = 0;   // pieces bought, counted in this load

    const RoomTable& Table() const override { return Room2Table; }
    eng::Ref<eng::SceneObject>& Panel(std::size_t row) override;
    int32_t& BoughtCounter() override { return currentBoughtIdle2Area; }

};

}  // namespace game
