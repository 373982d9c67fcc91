// The engine demo scene "engine-demo": lit shapes and furniture with blob shadows, a banknote,
// a walking character, a sparkle fountain, and a ball with a trail that follows one touch.
#pragma once

#include "engine/frame/Engine.h"

namespace content {

void BuildEngineDemoScene(eng::Engine& engine, eng::Scene& scene);

}  // namespace content
