// The runner half of a level scene: camera, light, floor, spawn points, pools and spawner.
#include "content/runner/RunnerLevel.h"

#include <string>

#include "content/kit/PhysicsLayers.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraRig.h"
#include "engine/render/Light.h"
#include "engine/render/ModelParts.h"
#include "engine/render/Shapes.h"
#include "engine/render/Textures.h"
#include "game/frame/Denominations.h"
#include "game/guidance/CameraShake.h"
#include "game/runner/MoneySpawner.h"
#include "game/runner/ObjectPooler.h"

namespace content {
namespace {

eng::Camera& BuildCamera(eng::Engine& engine, eng::SceneObject& root, const RunnerLook& look) {
    eng::SceneObject& o = engine.CreateObject("Main Camera", &root);
    o.SetTag("MainCamera");
    o.SetPosition(eng::Vec3(0.0f, 0.0f, -20.0f));   // looking along +z at the notes' plane
    auto& camera = o.AddComponent<eng::Camera>();
    camera.SetOrthographic(true);
    camera.orthographicSize = RunnerArea::ViewHalfHeight;
    camera.nearClip = 0.1f;
    camera.farClip = 60.0f;
    camera.clearMode = eng::ClearMode::VerticalGradient;
    camera.gradientTop = look.skyTop;
    camera.gradientBottom = look.skyBottom;
    // The rig holds the camera still until a bomb shakes it.
    o.AddComponent<eng::CameraRig>();
    o.AddComponent<game::CameraShake>();
    return camera;
}

// A wooden table along the bottom edge: its front face shows, its top is where pieces pile.
eng::SceneObject& BuildFloor(eng::Engine& engine, eng::SceneObject& root, const RunnerLook& look) {
    constexpr float bottom = -RunnerArea::ViewHalfHeight - 1.0f;
    constexpr float height = RunnerArea::FloorTop - bottom;
    eng::SceneObject& floor = engine.CreateObject("Floor", &root);
    floor.SetPosition(eng::Vec3(0.0f, bottom + height * 0.5f, 0.0f));
    auto& box = floor.AddComponent<eng::BoxCollider>();
    box.SetSize(eng::Vec3(14.0f, height, 6.0f));
    box.SetLayer(PhysicsLayers::Table);
    auto wood = eng::TexturedMaterial(
        look.clothTable ? eng::Textures::Checker(look.tableLight, look.tableDark, 128, look.tablePlanks * 2)
                        : eng::Textures::WoodPlanks(look.tableLight, look.tableDark, 128, look.tablePlanks));
    eng::AddPart(engine, floor, "Table", eng::Shapes::Box(eng::Vec3(14.0f, height, 6.0f)), wood, eng::Vec3(0.0f));
    // A darker lip along the table's front edge, so the band reads as a table top.
    eng::AddPart(engine, floor, "Edge", eng::Shapes::Box(eng::Vec3(14.0f, 0.18f, 6.2f)),
                 eng::ColorMaterial(look.tableLip), eng::Vec3(0.0f, height * 0.5f, 0.0f));
    return floor;
}

// Note spawn points along the bottom, each leaning a little toward the middle so the notes
// cross in a fan and fall back on screen; two bomb points nearer the middle.
void BuildSpawnPoints(eng::Engine& engine, eng::SceneObject& root, RunnerLevel& level, const RunnerLook& look) {
    eng::SceneObject& points = engine.CreateObject("SpawnPoints", &root);
    for (std::size_t i = 0; i < look.spawnX.size(); ++i) {
        eng::SceneObject& p = engine.CreateObject("SpawnPoint" + std::to_string(i + 1), &points);
        p.SetPosition(eng::Vec3(look.spawnX[i], RunnerArea::SpawnHeight, 0.0f));
        p.SetRotation(eng::EulerDegrees(0.0f, 0.0f, look.spawnLean[i]));
        level.spawnPoints.push_back(&p);
    }
    // The bombs' own two points, outside the notes' fan and leaning in, so a bomb crosses the
    // play area on a path of its own instead of flying in a stack of notes.
    const float bombXs[] = {-3.6f, 3.6f};
    for (int i = 0; i < 2; ++i) {
        eng::SceneObject& p = engine.CreateObject("BombSpawnPoint" + std::to_string(i + 1), &points);
        p.SetPosition(eng::Vec3(bombXs[i], RunnerArea::SpawnHeight, 0.0f));
        p.SetRotation(eng::EulerDegrees(0.0f, 0.0f, bombXs[i] * 2.5f));
        level.bombSpawnPoints.push_back(&p);
    }
}

}  // namespace

RunnerLevel BuildRunnerLevel(eng::Engine& engine, const RunnerLook& look, const RunnerPoolSizes& sizes) {
    RunnerLevel level;
    level.root = &engine.CreateObject("Runner");
    level.camera = &BuildCamera(engine, *level.root, look);
    eng::SceneObject& light = engine.CreateObject("Light", level.root);
    light.SetRotation(eng::EulerDegrees(35.0f, -20.0f, 0.0f));
    light.AddComponent<eng::Light>();
    level.floor = &BuildFloor(engine, *level.root, look);
    BuildBackdrop(engine, *level.root, look.backdrop, look.skyTop);
    BuildTableProps(engine, *level.root, look.props, RunnerArea::FloorTop);
    BuildSpawnPoints(engine, *level.root, level, look);
    level.money = BuildMoneyTemplates(engine);
    level.hazards = BuildHazardTemplates(engine);

    eng::SceneObject& poolerObject = engine.CreateObject("ObjectPooler", level.root);
    game::ObjectPooler& pooler = poolerObject.AddComponent<game::ObjectPooler>();
    for (int i = 0; i < game::DenominationCount; ++i)
        pooler.pools.push_back(game::Pool{game::DenominationTags[i], level.money.banknotes[std::size_t(i)],
                                          sizes.banknote});
    pooler.pools.push_back(game::Pool{"Sliced", level.money.sliced, sizes.sliced});
    pooler.pools.push_back(game::Pool{"SlicedMoneyTwo", level.money.slicedTwo, sizes.slicedTwo});
    level.pooler = &pooler;

    eng::SceneObject& spawnerObject = engine.CreateObject("MoneySpawner", level.root);
    game::MoneySpawner& spawner = spawnerObject.AddComponent<game::MoneySpawner>();
    spawner.moneyTemplate = level.money.opening;
    spawner.taxTemplate = level.hazards.tax;
    spawner.bombTemplate = level.hazards.bomb;
    // The waves' intervals are the level's economy (content/level/Economy).
    for (eng::SceneObject* p : level.spawnPoints) spawner.spawnPoints.push_back(p);
    for (eng::SceneObject* p : level.bombSpawnPoints) spawner.bombSpawnPoints.push_back(p);
    level.spawner = &spawner;
    return level;
}

}  // namespace content
