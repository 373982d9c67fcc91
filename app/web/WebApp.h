// The running web page's one game: the session, its browser back-ends and the host.
#pragma once

#include <memory>

#include "app/common/GameSession.h"
#include "engine/audio/OpenAlOutput.h"
#include "engine/platform/web/ConsoleAnalytics.h"
#include "engine/platform/web/VibrationHaptics.h"
#include "engine/platform/web/WebHost.h"
#include "engine/render/RenderSystem.h"

namespace app {

struct WebApp {
    eng::VibrationHaptics haptics;
    eng::ConsoleAnalytics analytics;
    eng::OpenAlOutput speakers;   // Web Audio, through Emscripten's OpenAL
    std::unique_ptr<GameSession> session;
    std::unique_ptr<eng::WebHost> host;
    std::unique_ptr<eng::RenderSystem> renderer;
};

// Null until main has set the game up.
WebApp* RunningWebApp();

}  // namespace app
