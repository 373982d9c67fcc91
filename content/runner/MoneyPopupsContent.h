// The floating money texts of the runner ("+2", "-200", "-30%") on its interface.
#pragma once

#include "content/level/RunnerInterface.h"
#include "content/runner/RunnerLevel.h"

namespace content {

void BuildMoneyPopups(eng::Engine& engine, RunnerLevel& runner, RunnerInterface& ui);

}  // namespace content
