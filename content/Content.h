// The shipped scenes of the build, in build order: index 0 opens the app.
#pragma once

#include <string>
#include <string_view>

#include "engine/frame/Engine.h"

namespace content {

// Adds every shipped scene to the engine's build list.
void RegisterScenes(eng::Engine& engine);
// Build index of the scene named name (or given as a number), -1 when there is none.
int FindScene(eng::Engine& engine, std::string_view nameOrIndex);
// A demo: a scene shown apart from the game (the engine's, the platform stack's), which plays on
// a store of its own that keeps nothing. Named or given as a number as for FindScene.
bool IsDemoScene(std::string_view nameOrIndex);
// "boot, level-1 to level-30, engine-demo, ..." for messages.
std::string SceneNames(eng::Engine& engine);
// The same two without an engine, over the shipped scenes alone: a command line is checked
// before anything is made.
int FindShippedScene(std::string_view nameOrIndex);
std::string ShippedSceneNames();

}  // namespace content
