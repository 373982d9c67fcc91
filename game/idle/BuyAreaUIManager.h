// Room 1's manager: the seven purchase panels, the count of bought pieces and the completion.
#pragma once

#include "game/idle/RoomManager.h"

namespace game {

class BuyAreaUIManager : public eng::Cloneable<BuyAreaUIManager, RoomManager> {
public:
    eng::Ref<eng::SceneObject> windowsAndPictureUI;
    eng::Ref<eng::SceneObject> couchUI;
    eng::Ref<eng::SceneObject> carpetUI;
    eng::Ref<eng::SceneObject> chairRightUI;
    eng::Ref<eng::SceneObject> lampUI;
    eng::Ref<eng::SceneObject> plantUI;
    eng::Ref<eng::SceneObject> tvUI;
    int32_t currentBoughtArea = 0;   // pieces bought, counted in this load

    const RoomTable& Table() const override { return Room1Table; }
    eng::Ref<eng::SceneObject>& Panel(std::size_t row) override;
    int32_t& BoughtCounter() override { return currentBoughtArea; }

};

}  // namespace game
