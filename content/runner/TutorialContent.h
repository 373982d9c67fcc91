// The runner tutorial's banknote with its hand hint and the template of its two frozen halves,
// and the idle hint object two levels below the first room, beside where its "Couch" stands.
#pragma once

#include "content/runner/RunnerLevel.h"

namespace game {
class GManager;
}

namespace content {

void BuildTutorials(eng::Engine& engine, RunnerLevel& runner, game::GManager& run);

}  // namespace content
