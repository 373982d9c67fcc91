// The shipped level scenes: the runner half with its interface (and, as they arrive, the
// run's blade and controller and the idle world).
#pragma once

#include "engine/frame/Engine.h"

namespace content {

// Each level scene has a look of its own: sky, table and the fan the notes fly up in.
void BuildLevel1Scene(eng::Engine& engine, eng::Scene& scene);   // clear sky over honey wood, the gentle fan
void BuildLevel2Scene(eng::Engine& engine, eng::Scene& scene);   // mint over walnut, a wide fan
void BuildLevel3Scene(eng::Engine& engine, eng::Scene& scene);   // peach over birch, a tight column
void BuildLevel4Scene(eng::Engine& engine, eng::Scene& scene);   // lavender over a painted teal table, a crossing fan

}  // namespace content
