// The tax note and the bomb templates the spawner copies every 10 to 14 s, and the cut tax
// note that a cut tax note bursts into.
#pragma once

#include "engine/frame/Engine.h"

namespace content {

struct HazardTemplates {
    eng::SceneObject* tax = nullptr;       // tagged "Tax"
    eng::SceneObject* taxSliced = nullptr; // the two halves of a cut tax note
    eng::SceneObject* bomb = nullptr;      // tagged "Bomb"
};

HazardTemplates BuildHazardTemplates(eng::Engine& engine);

}  // namespace content
