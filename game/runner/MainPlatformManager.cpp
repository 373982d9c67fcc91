// MainPlatformManager: the chain starts with the lead.
#include "game/runner/MainPlatformManager.h"

namespace game {

void MainPlatformManager::OnCreate() {
    platformList.clear();   // a copy of a lead starts a chain of its own
    platformList.reserve(ReservedLength);
    platformList.emplace_back(Owner());
}

int MainPlatformManager::IndexOf(const eng::SceneObject& platform) const {
    for (std::size_t i = 0; i < platformList.size(); ++i)
        if (platformList[i].Get() == &platform) return static_cast<int>(i);
    return -1;
}

}  // namespace game
