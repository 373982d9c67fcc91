// Level scenes: each is the runner half in its own colours plus the interface; builders of
// the run's other objects add theirs below, each in one line.
#include "content/level/LevelScene.h"

#include "content/idle/RoomBuild.h"
#include "content/level/RunControllerContent.h"
#include "content/level/RunnerInterface.h"
#include "content/runner/BladeContent.h"
#include "content/runner/RunnerLevel.h"
#include "content/runner/TutorialContent.h"
#include "content/runner/UpgradeShopContent.h"
#include "game/frame/CurrentGameState.h"
#include "game/frame/LogManager.h"

namespace content {
namespace {

void BuildLevelScene(eng::Engine& engine, const RunnerLook& look) {
    RunnerLevel runner = BuildRunnerLevel(engine, look);
    RunnerInterface ui = BuildRunnerInterface(engine);
    // Each level scene sends its own level events to analytics.
    engine.CreateObject("LogManager").AddComponent<game::LogManager>();
    engine.CreateObject("CurrentGameState").AddComponent<game::CurrentGameState>();
    // The run's blade, pile controller and tutorials join here, given runner and ui.
    BuildBlade(engine, runner, ui);
    game::GManager& run = BuildRunController(engine, runner, ui);
    BuildIdleRooms(engine, run);   // before the tutorials: the idle hint stands by the couch's spot
    BuildTutorials(engine, runner, run);
    BuildUpgradeShop(engine);   // fills the run controller's "Canvas/UpgradeButtons"
}

}  // namespace

void BuildLevel1Scene(eng::Engine& engine, eng::Scene&) {
    BuildLevelScene(engine, RunnerLook{eng::Color::Hex(0x8FD3FF), eng::Color::Hex(0xE8F7FF)});
}

}  // namespace content
