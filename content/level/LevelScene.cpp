// Level scenes: each is the runner half in its own colours plus the interface; builders of
// the run's other objects add theirs below, each in one line.
#include "content/level/LevelScene.h"

#include "content/idle/IdleWorldContent.h"
#include "content/idle/RoomBuild.h"
#include "content/level/RunControllerContent.h"
#include "content/level/RunnerInterface.h"
#include "content/runner/BladeContent.h"
#include "content/runner/MoneyPopupsContent.h"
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
    BuildMoneyPopups(engine, runner, ui);
    game::GManager& run = BuildRunController(engine, runner, ui);
    BuildIdleRooms(engine, run);   // before the tutorials: the idle hint stands by the couch's spot
    BuildTutorials(engine, runner, run);
    BuildIdleWorld(engine, run, ui);   // the flat around the rooms, the character and its joystick
    BuildUpgradeShop(engine);   // fills the run controller's "Canvas/UpgradeButtons"
}

}  // namespace

void BuildLevel1Scene(eng::Engine& engine, eng::Scene&) { BuildLevelScene(engine, RunnerLook{}); }

void BuildLevel2Scene(eng::Engine& engine, eng::Scene&) {
    RunnerLook look;
    look.skyTop = eng::Color::Hex(0x8EE3C1);
    look.skyBottom = eng::Color::Hex(0xEAFBF3);
    look.tableLight = eng::Color::Hex(0x8A5A3C);
    look.tableDark = eng::Color::Hex(0x6B4226);
    look.tableLip = eng::Color::Hex(0x4E2F1A);
    look.tablePlanks = 5;
    look.spawnX = {-3.2f, -1.6f, 0.0f, 1.6f, 3.2f};
    look.spawnLean = {-8.0f, -4.5f, 1.5f, 4.5f, 8.0f};
    BuildLevelScene(engine, look);
}

void BuildLevel3Scene(eng::Engine& engine, eng::Scene&) {
    RunnerLook look;
    look.skyTop = eng::Color::Hex(0xFFC4A3);
    look.skyBottom = eng::Color::Hex(0xFFF1E6);
    look.tableLight = eng::Color::Hex(0xE8C99B);
    look.tableDark = eng::Color::Hex(0xCFA574);
    look.tableLip = eng::Color::Hex(0xA67C4E);
    look.tablePlanks = 3;
    look.spawnX = {-2.4f, -1.2f, 0.0f, 1.2f, 2.4f};
    look.spawnLean = {-3.5f, -2.0f, 1.0f, 2.0f, 3.5f};
    BuildLevelScene(engine, look);
}

void BuildLevel4Scene(eng::Engine& engine, eng::Scene&) {
    RunnerLook look;
    look.skyTop = eng::Color::Hex(0xC3B1FF);
    look.skyBottom = eng::Color::Hex(0xF3EEFF);
    look.tableLight = eng::Color::Hex(0x6FB7B0);
    look.tableDark = eng::Color::Hex(0x4E948D);
    look.tableLip = eng::Color::Hex(0x35706A);
    look.tablePlanks = 6;
    look.spawnX = {-3.0f, -1.7f, -0.3f, 1.3f, 2.9f};
    look.spawnLean = {7.0f, -3.0f, 2.5f, 3.0f, -7.0f};   // the outer notes lean outward, then cross back
    BuildLevelScene(engine, look);
}

}  // namespace content
