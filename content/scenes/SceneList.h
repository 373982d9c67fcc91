// The table of shipped scenes: name and builder, in build order.
#pragma once

#include <string>
#include <vector>

#include "engine/frame/Engine.h"

namespace content {

struct SceneEntry {
    std::string name;
    eng::Engine::SceneBuilder build;
    bool isLevel = false;   // one of the level scenes that the level flow cycles through
    bool isDemo = false;    // shown apart from the game, on a store that keeps nothing
};

// Index 0 opens the app; the level scenes follow it without a gap; scenes after them open by name only.
const std::vector<SceneEntry>& ShippedScenes();
// How many level scenes follow the first scene.
int LevelSceneCount();
// Opens the app at the scene of buildIndex. A level scene opens by way of the boot scene, so the
// objects it keeps for the whole app (the level manager, the haptic dispatcher) are there and
// the level's buttons lead on as they do from a normal start.
void OpenFirstScene(eng::Engine& engine, int buildIndex);

}  // namespace content
