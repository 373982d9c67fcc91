// The scene at build index 0, where the app opens.
#pragma once

#include "engine/frame/Engine.h"

namespace content {

void BuildBootScene(eng::Engine& engine, eng::Scene& scene);

}  // namespace content
