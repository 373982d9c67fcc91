// The lead's chain of platforms: element 0 is the lead itself, then each platform behind the
// one before it. Platforms join and leave it through their PlatformManager.
#pragma once

#include <vector>

#include "engine/scene/Component.h"
#include "engine/core/Object.h"
#include "engine/scene/SceneObject.h"

namespace game {

class MainPlatformManager : public eng::Cloneable<MainPlatformManager> {
public:
    // Room kept for the chain up front, so that it grows during play without allocating.
    static constexpr int ReservedLength = 64;

    std::vector<eng::Ref<eng::SceneObject>> platformList;   // the chain in order, the lead first

    // Place of platform in the chain, or -1 when it is not in it.
    int IndexOf(const eng::SceneObject& platform) const;

protected:
    void OnCreate() override;
};

}  // namespace game
