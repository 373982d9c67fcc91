// The JSON report of a headless run: balances, the settings store, what happened.
#pragma once

#include <string>

#include "app/common/GameSession.h"

namespace app {

std::string BuildReport(GameSession& session, uint64_t framesRun);

}  // namespace app
