// The runner half of a level scene, made in code: the orthographic camera over a portrait play
// area, the floor band where cut pieces pile, the spawn points, the money and hazard
// templates, the pooler and the spawner. Other builders add to it through what it returns.
#pragma once

#include <array>
#include <vector>

#include "content/runner/HazardTemplates.h"
#include "content/runner/MoneyTemplates.h"
#include "content/runner/RunnerBackdrop.h"
#include "engine/frame/Engine.h"
#include "engine/render/Color.h"

namespace eng {
class Camera;
}
namespace game {
class MoneySpawner;
class ObjectPooler;
}  // namespace game

namespace content {

// What tells one level's look from another's: the sky and what stands in it, the table the pile
// lies on and what stands on it, and the fan the notes fly up in.
struct RunnerLook {
    eng::Color skyTop = eng::Color::Hex(0x8FD3FF);
    eng::Color skyBottom = eng::Color::Hex(0xE8F7FF);
    eng::Color tableLight = eng::Color::Hex(0xC98F5A);   // the planks' two tones
    eng::Color tableDark = eng::Color::Hex(0x9A6232);
    eng::Color tableLip = eng::Color::Hex(0x7A4A22);     // the front edge
    int tablePlanks = 4;
    bool clothTable = false;    // a checked cloth over the table instead of bare planks
    // The five note spawn points: x along the bottom edge and lean about the view axis
    // (degrees; a lean toward the middle makes the notes cross and fall back on screen).
    std::array<float, 5> spawnX{-2.8f, -1.4f, 0.0f, 1.4f, 2.8f};
    std::array<float, 5> spawnLean{-6.0f, -3.5f, 2.0f, 3.5f, 6.0f};
    Backdrop backdrop = Backdrop::Sky;
    TableProps props = TableProps::None;
};

// The play area, in world units: the camera sees x in about [-4.5, 4.5] (9:16) and y in
// [-ViewHalfHeight, ViewHalfHeight]; notes fly in the plane z = 0.
struct RunnerArea {
    static constexpr float ViewHalfHeight = 8.0f;
    static constexpr float FloorTop = -5.0f;       // the top of the floor band: the pile stands above the shop's row
    static constexpr float SpawnHeight = -9.5f;    // below the bottom edge
};

// Copies per pool: enough that a long level never takes back a note in flight (a note lives
// 6 s; the level's row in content/level/Economy sets the banknotes' for its waves) and never
// needs a fresh cut note.
struct RunnerPoolSizes {
    int banknote = 16;
    int sliced = 240;
    int slicedTwo = 240;
};

struct RunnerLevel {
    eng::SceneObject* root = nullptr;           // "Runner": everything below but the templates
    eng::Camera* camera = nullptr;              // "Main Camera", tagged "MainCamera"
    eng::SceneObject* floor = nullptr;          // "Floor": the solid band cut pieces land on
    std::vector<eng::SceneObject*> spawnPoints;
    std::vector<eng::SceneObject*> bombSpawnPoints;
    MoneyTemplates money;
    HazardTemplates hazards;
    game::ObjectPooler* pooler = nullptr;       // on "ObjectPooler"
    game::MoneySpawner* spawner = nullptr;      // on "MoneySpawner"
};

// Builds the runner half in the scene being built.
RunnerLevel BuildRunnerLevel(eng::Engine& engine, const RunnerLook& look = {}, const RunnerPoolSizes& sizes = {});

}  // namespace content
