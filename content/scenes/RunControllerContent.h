// The run controller in a level scene: GManager with the target label and goal text, the
// transition offer and its button, the loading screen, the next-level button, the cameras,
// the three room roots and the "Canvas/UpgradeButtons" object the shop fills.
#pragma once

#include "content/level/RunnerInterface.h"
#include "content/runner/RunnerLevel.h"

namespace game {
class GManager;
}

namespace content {

game::GManager& BuildRunController(eng::Engine& engine, RunnerLevel& runner, RunnerInterface& ui);

}  // namespace content
