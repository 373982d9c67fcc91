// Level scenes: each is the runner half in its own colours plus the interface; builders of
// the run's other objects add theirs below, each in one line.
#include "content/level/LevelScene.h"

#include "content/idle/IdleWorldContent.h"
#include "content/idle/RoomCelebration.h"
#include "content/idle/RoomBuild.h"
#include "content/kit/PhysicsLayers.h"
#include "content/level/RunControllerContent.h"
#include "content/level/RunnerInterface.h"
#include "content/level/SavingNotice.h"
#include "content/runner/BladeContent.h"
#include "content/runner/HazardHintContent.h"
#include "content/runner/MoneyPopupsContent.h"
#include "content/runner/RunnerLevel.h"
#include "content/runner/TutorialContent.h"
#include "content/runner/UpgradeShopContent.h"
#include "game/frame/CurrentGameState.h"
#include "game/frame/GManager.h"
#include "game/frame/LogManager.h"
#include "game/guidance/MusicPlayer.h"

namespace content {
namespace {

void BuildLevelScene(eng::Engine& engine, const RunnerLook& look) {
    PhysicsLayers::SetUp(engine);
    RunnerLevel runner = BuildRunnerLevel(engine, look);
    RunnerInterface ui = BuildRunnerInterface(engine);
    // Each level scene sends its own level events to analytics.
    engine.CreateObject("LogManager").AddComponent<game::LogManager>();
    engine.CreateObject("CurrentGameState").AddComponent<game::CurrentGameState>();
    // The run's blade, pile controller and tutorials join here, given runner and ui.
    BuildBlade(engine, runner, ui);
    BuildMoneyPopups(engine, runner, ui);
    BuildHazardHint(engine);
    game::GManager& run = BuildRunController(engine, runner, ui);
    BuildIdleRooms(engine, run);   // before the tutorials: the idle hint stands by the couch's spot
    BuildTutorials(engine, runner, run);
    BuildIdleWorld(engine, run, ui);   // the flat around the rooms, the character and its joystick
    BuildRoomCelebrations(engine, run);   // after the idle camera: a finished room turns it
    BuildUpgradeShop(engine);   // fills the run controller's "Canvas/UpgradeButtons"
    engine.CreateObject("Music").AddComponent<game::MusicPlayer>().gManager = &run;
    BuildSavingNotice(engine);  // "SAVING PAUSED: DISK FULL" while the store cannot save
}

// The four looks, in build order: sky, table and the fan the notes fly up in.
const RunnerLook LevelLooks[] = {
    {},   // clear sky over honey wood, the gentle fan
    {.skyTop = eng::Color::Hex(0x8EE3C1), .skyBottom = eng::Color::Hex(0xEAFBF3),
     .tableLight = eng::Color::Hex(0x8A5A3C), .tableDark = eng::Color::Hex(0x6B4226),
     .tableLip = eng::Color::Hex(0x4E2F1A), .tablePlanks = 5, .spawnX = {-3.2f, -1.6f, 0.0f, 1.6f, 3.2f},
     .spawnLean = {-8.0f, -4.5f, 1.5f, 4.5f, 8.0f}},   // mint over walnut, a wide fan
    {.skyTop = eng::Color::Hex(0xFFC4A3), .skyBottom = eng::Color::Hex(0xFFF1E6),
     .tableLight = eng::Color::Hex(0xE8C99B), .tableDark = eng::Color::Hex(0xCFA574),
     .tableLip = eng::Color::Hex(0xA67C4E), .tablePlanks = 3, .spawnX = {-2.4f, -1.2f, 0.0f, 1.2f, 2.4f},
     .spawnLean = {-3.5f, -2.0f, 1.0f, 2.0f, 3.5f}},   // peach over birch, a tight column
    // Lavender over a painted teal table; the outer notes lean outward, then the fan crosses back.
    {.skyTop = eng::Color::Hex(0xC3B1FF), .skyBottom = eng::Color::Hex(0xF3EEFF),
     .tableLight = eng::Color::Hex(0x6FB7B0), .tableDark = eng::Color::Hex(0x4E948D),
     .tableLip = eng::Color::Hex(0x35706A), .tablePlanks = 6, .spawnX = {-3.0f, -1.7f, -0.3f, 1.3f, 2.9f},
     .spawnLean = {7.0f, -3.0f, 2.5f, 3.0f, -7.0f}},
};

}  // namespace

void BuildLevel1Scene(eng::Engine& engine, eng::Scene&) { BuildLevelScene(engine, LevelLooks[0]); }
void BuildLevel2Scene(eng::Engine& engine, eng::Scene&) { BuildLevelScene(engine, LevelLooks[1]); }
void BuildLevel3Scene(eng::Engine& engine, eng::Scene&) { BuildLevelScene(engine, LevelLooks[2]); }
void BuildLevel4Scene(eng::Engine& engine, eng::Scene&) { BuildLevelScene(engine, LevelLooks[3]); }

}  // namespace content
