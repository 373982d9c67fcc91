// The table of shipped scenes: name and builder, in build order.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Engine.h"

namespace content {

struct SceneEntry {
    std::string name;
    eng::Engine::SceneBuilder build;
};

const std::vector<SceneEntry>& ShippedScenes();

}  // namespace content
