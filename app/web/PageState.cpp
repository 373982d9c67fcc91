// What the page around the game asks of it, about once a second: whether a level is in play
// (the page holds a screen wake lock then) and one line telling the level, the goal and the
// money (the page's live status line, for screen readers).
#include <cstdio>
#include <string>

#include <emscripten.h>

#include "app/web/WebApp.h"
#include "game/frame/CurrentGameState.h"
#include "game/frame/GManager.h"
#include "game/frame/SettingsKeys.h"

using app::RunningWebApp;

namespace {

// Where the level is, as the page's wake lock sees it.
enum class Phase : int { Resting = 0, Runner = 1, IdleWorld = 2 };

Phase CurrentPhase() {
    auto* web = RunningWebApp();
    if (!web) return Phase::Resting;
    const eng::Engine& engine = web->session->Engine();
    const auto* controller = engine.FindFirstObjectOfType<game::GManager>();
    if (!controller) return Phase::Resting;
    if (controller->isFinished) return Phase::IdleWorld;   // the offer was taken
    // The goal's offer is the level's success screen: the run is over while it shows.
    if (const eng::SceneObject* offer = controller->idleTransition.Get(); offer && offer->IsActiveInHierarchy())
        return Phase::Resting;
    const auto* state = engine.FindFirstObjectOfType<game::CurrentGameState>();
    // Play until the goal's offer (the success screen) or a failure ends the run.
    return state && state->state == game::GameState::Play ? Phase::Runner : Phase::Resting;
}

}  // namespace

extern "C" {

// 0 on a start, success or failure screen (no level in play), 1 in the runner, 2 in the idle world
// (the page lets the screen sleep there after 30 s without a touch).
EMSCRIPTEN_KEEPALIVE int pf_page_phase() { return static_cast<int>(CurrentPhase()); }

// "Level 1. Goal 500. Run money 12. Bank 0." (empty before the game runs).
EMSCRIPTEN_KEEPALIVE const char* pf_page_status() {
    static std::string line;
    line.clear();
    auto* web = RunningWebApp();
    if (!web) return line.c_str();
    eng::Engine& engine = web->session->Engine();
    eng::SettingsStore& store = engine.Store();
    char text[160];
    const auto* controller = engine.FindFirstObjectOfType<game::GManager>();
    const int level = static_cast<int>(store.GetInt(game::SettingsKeys::Level, 1));
    const long run = static_cast<long>(store.GetFloat(game::SettingsKeys::CurrentMoney, 0.0f));
    const long bank = static_cast<long>(store.GetFloat(game::SettingsKeys::Money, 0.0f));
    if (controller)
        std::snprintf(text, sizeof text, "Level %d. Goal %ld. Run money %ld. Bank %ld.", level,
                      static_cast<long>(controller->targetMoney), run, bank);
    else
        std::snprintf(text, sizeof text, "Level %d. Bank %ld.", level, bank);
    line = text;
    return line.c_str();
}

}  // extern "C"
