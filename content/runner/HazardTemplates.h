// The tax note and the bomb templates the spawner copies every 10 to 14 s.
#pragma once

#include "engine/core/Engine.h"

namespace content {

struct HazardTemplates {
    eng::SceneObject* tax = nullptr;    // tagged "Tax"
    eng::SceneObject* bomb = nullptr;   // tagged "Bomb"
};

HazardTemplates BuildHazardTemplates(eng::Engine& engine);

}  // namespace content
