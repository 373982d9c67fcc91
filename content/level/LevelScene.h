// The shipped level scenes: the runner half with its interface (and, as they arrive, the
// run's blade and controller and the idle world).
#pragma once

#include "engine/core/Engine.h"

namespace content {

void BuildLevel1Scene(eng::Engine& engine, eng::Scene& scene);

}  // namespace content
