// The JSON report of a headless run: balances, the settings store, what happened.
#pragma once

#include <string>
#include <string_view>

#include "app/common/GameSession.h"

namespace app {

std::string BuildReport(GameSession& session, uint64_t framesRun);
// Any bytes as a JSON string that is always valid UTF-8 (what the report writes its strings with).
std::string JsonQuote(std::string_view text);

}  // namespace app
