// The platform stack's demo scene "platform-demo": a lead runs forward down an endless track,
// steered sideways with a drag, collecting loose platforms into a swaying chain; a door throws
// the back half of the chain ahead, and a money thrower riding in front throws bursts of notes.
#pragma once

#include "engine/frame/Engine.h"

namespace content {

void BuildPlatformDemoScene(eng::Engine& engine, eng::Scene& scene);

}  // namespace content
