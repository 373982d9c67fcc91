// The shipped level scenes: the runner half with its interface, the run's blade and
// controller and the idle world, each priced and timed by its row of the economy.
#pragma once

#include "content/level/Economy.h"
#include "engine/frame/Engine.h"

namespace content {

// Builds the level scene of the row: its look (sky, table and the fan the notes fly up in) and
// its economy.
void BuildLevelScene(eng::Engine& engine, const LevelEconomy& level);

}  // namespace content
