// Level scenes: each is the runner half in its own colours plus the interface; builders of
// the run's other objects add theirs below, each in one line.
#include "content/scenes/LevelScene.h"

#include <iterator>

#include "content/idle/IdleWorldContent.h"
#include "content/idle/RoomCelebration.h"
#include "content/idle/RoomBuild.h"
#include "content/kit/PhysicsLayers.h"
#include "content/level/RunnerInterface.h"
#include "content/level/SavingNotice.h"
#include "content/runner/BladeContent.h"
#include "content/runner/HazardHintContent.h"
#include "content/runner/MoneyPopupsContent.h"
#include "content/runner/RunnerLevel.h"
#include "content/runner/TutorialContent.h"
#include "content/runner/UpgradeShopContent.h"
#include "content/scenes/RunControllerContent.h"
#include "engine/core/SetupError.h"
#include "game/frame/CurrentGameState.h"
#include "game/frame/GManager.h"
#include "game/frame/LogManager.h"
#include "game/guidance/MusicPlayer.h"

namespace content {
namespace {

// The looks, in the order the economy's rows name them: sky, table and the fan the notes fly up in.
const RunnerLook LevelLooks[] = {
    {},   // clear sky over honey wood, the gentle fan
    {.skyTop = eng::Color::Hex(0x8EE3C1), .skyBottom = eng::Color::Hex(0xEAFBF3),
     .tableLight = eng::Color::Hex(0x8A5A3C), .tableDark = eng::Color::Hex(0x6B4226),
     .tableLip = eng::Color::Hex(0x4E2F1A), .tablePlanks = 5, .spawnX = {-3.2f, -1.6f, 0.0f, 1.6f, 3.2f},
     .spawnLean = {-8.0f, -4.5f, 1.5f, 4.5f, 8.0f}, .backdrop = Backdrop::Hills,
     .props = TableProps::Plant},   // mint over walnut and green hills, a wide fan
    {.skyTop = eng::Color::Hex(0xFFC4A3), .skyBottom = eng::Color::Hex(0xFFF1E6),
     .tableLight = eng::Color::Hex(0xE8C99B), .tableDark = eng::Color::Hex(0xCFA574),
     .tableLip = eng::Color::Hex(0xA67C4E), .tablePlanks = 3, .spawnX = {-2.4f, -1.2f, 0.0f, 1.2f, 2.4f},
     .spawnLean = {-3.5f, -2.0f, 1.0f, 2.0f, 3.5f}, .backdrop = Backdrop::Sunset,
     .props = TableProps::Mug},   // a peach sunset over birch, a tight column
    // Lavender over a painted teal table, clouds; a fan a little off the middle.
    {.skyTop = eng::Color::Hex(0xC3B1FF), .skyBottom = eng::Color::Hex(0xF3EEFF),
     .tableLight = eng::Color::Hex(0x6FB7B0), .tableDark = eng::Color::Hex(0x4E948D),
     .tableLip = eng::Color::Hex(0x35706A), .tablePlanks = 6, .spawnX = {-3.0f, -1.7f, -0.3f, 1.3f, 2.9f},
     .spawnLean = {-6.5f, -3.5f, 0.5f, 3.0f, 5.5f}, .backdrop = Backdrop::Clouds, .props = TableProps::Lamp},
    // Night over a red checked cloth, stars and a moon; coins on the table.
    {.skyTop = eng::Color::Hex(0x1E2A5A), .skyBottom = eng::Color::Hex(0x4B5C9E),
     .tableLight = eng::Color::Hex(0xF2F2F2), .tableDark = eng::Color::Hex(0xD64545),
     .tableLip = eng::Color::Hex(0x8E2B2B), .tablePlanks = 4, .clothTable = true,
     .spawnX = {-2.9f, -1.5f, 0.0f, 1.5f, 2.9f}, .spawnLean = {-6.5f, -3.0f, 0.0f, 3.0f, 6.5f},
     .backdrop = Backdrop::Night, .props = TableProps::Coins},
    // A city at dusk over a slate table; desk lamps.
    {.skyTop = eng::Color::Hex(0x6C8CD5), .skyBottom = eng::Color::Hex(0xF9C6A8),
     .tableLight = eng::Color::Hex(0x8D99AE), .tableDark = eng::Color::Hex(0x6B778D),
     .tableLip = eng::Color::Hex(0x454F63), .tablePlanks = 5,
     .spawnX = {-3.0f, -1.5f, 0.0f, 1.5f, 3.0f}, .spawnLean = {-7.0f, -3.5f, 1.0f, 3.5f, 7.0f},
     .backdrop = Backdrop::Skyline, .props = TableProps::Lamp},
    // The sea under a pale sky, a sandy cloth with a blue check; a plant and a sail.
    {.skyTop = eng::Color::Hex(0x9EDCF7), .skyBottom = eng::Color::Hex(0xF1FBFF),
     .tableLight = eng::Color::Hex(0xF4E3C1), .tableDark = eng::Color::Hex(0x8ECAE6),
     .tableLip = eng::Color::Hex(0xB98B4E), .tablePlanks = 3, .clothTable = true,
     .spawnX = {-2.6f, -1.3f, 0.0f, 1.3f, 2.6f}, .spawnLean = {-5.0f, -2.5f, 1.5f, 2.5f, 5.0f},
     .backdrop = Backdrop::Sea, .props = TableProps::Plant},
};

}  // namespace

void BuildLevelScene(eng::Engine& engine, const LevelEconomy& level) {
    constexpr int looks = static_cast<int>(std::size(LevelLooks));
    if (level.look < 0 || level.look >= looks)
        eng::FailSetup("BuildLevelScene: %s names look %d of %d", level.scene, level.look, looks);
    PhysicsLayers::SetUp(engine);
    RunnerPoolSizes pools;
    pools.banknote = level.bankNotePool;
    RunnerLevel runner = BuildRunnerLevel(engine, LevelLooks[level.look], pools);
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
    BuildUpgradeShop(engine, level.upgradeButtonCount);   // fills the run controller's "Canvas/UpgradeButtons"
    engine.CreateObject("Music").AddComponent<game::MusicPlayer>().gManager = &run;
    BuildSavingNotice(engine);  // "SAVING PAUSED: DISK FULL" while the store cannot save
    ApplyEconomy(engine, level);
}

}  // namespace content
