// A small runner scene for the pool and spawner tests: a pooler with plain probe notes, a
// spawner with spawn points, and plain tax, bomb and opening templates. No physics needed.
#pragma once

#include <string>
#include <vector>

#include "engine/frame/Engine.h"
#include "game/frame/Denominations.h"
#include "game/frame/SettingsKeys.h"
#include "game/runner/IPooledObject.h"
#include "game/runner/MoneySpawner.h"
#include "game/runner/ObjectPooler.h"
#include "tests/support/TestWorld.h"

namespace game::test {

// Every hand-out of a probe note, in order.
struct HandOut {
    eng::SceneObject* object;
    std::string tag;
    double time;
};

// Stands in for a banknote: records when it was handed out and where it stood by then.
class ProbeNote : public eng::Cloneable<ProbeNote>, public IPooledObject {
public:
    static inline std::vector<HandOut>* record = nullptr;
    int spawns = 0;
    void OnObjectSpawn() override {
        ++spawns;
        if (record) record->push_back({&Owner(), std::string(Owner().Tag()), GetEngine().Time().time});
    }
};

struct RunnerScene {
    ObjectPooler* pooler = nullptr;
    MoneySpawner* spawner = nullptr;
    eng::SceneObject* taxTemplate = nullptr;
    eng::SceneObject* bombTemplate = nullptr;
};

struct RunnerSetup {
    int notesPerPool = 8;
    int spawnPointCount = 3;
    int bombPointCount = 2;
};

class RunnerWorld {
public:
    explicit RunnerWorld(RunnerSetup setup = {}, uint64_t seed = 7) : world(seed) {
        ProbeNote::record = &handOuts;
        world.LoadScene([this, setup](eng::Engine& e, eng::Scene&) { Build(e, setup); });
    }
    ~RunnerWorld() { ProbeNote::record = nullptr; }

    // Opens the spawner's gate: start tap and the tutorial over.
    void OpenGate() {
        world.store().SetInt(SettingsKeys::TutorialShowed, 2);
        scene.spawner->isGameStart = true;
    }
    // Live copies of a template made by the spawner (tax notes, bombs, opening copies).
    int LiveCopies(const std::string& name) const {
        int n = 0;
        world_const().VisitActiveObjects([&](eng::SceneObject& o) {
            if (o.Name() == name + "(Clone)" && !o.IsBeingDestroyed()) ++n;
            return false;
        });
        return n;
    }

    eng::test::TestWorld world;
    RunnerScene scene;
    std::vector<HandOut> handOuts;

private:
    const eng::Engine& world_const() const { return const_cast<eng::test::TestWorld&>(world).engine(); }

    void Build(eng::Engine& e, const RunnerSetup& setup) {
        eng::SceneObject& poolerObject = e.CreateObject("ObjectPooler");
        scene.pooler = &poolerObject.AddComponent<ObjectPooler>();
        for (const char* tag : DenominationTags) {
            eng::SceneObject& note = e.CreateTemplate(tag);
            note.SetTag(tag);
            note.AddComponent<ProbeNote>();
            scene.pooler->pools.push_back(Pool{tag, &note, setup.notesPerPool});
        }
        eng::SceneObject& spawnerObject = e.CreateObject("MoneySpawner");
        MoneySpawner& spawner = spawnerObject.AddComponent<MoneySpawner>();
        for (int i = 0; i < setup.spawnPointCount; ++i) {
            eng::SceneObject& p = e.CreateObject("SpawnPoint" + std::to_string(i));
            p.SetPosition(eng::Vec3(float(i), -9.0f, 0.0f));
            spawner.spawnPoints.push_back(&p);
        }
        for (int i = 0; i < setup.bombPointCount; ++i) {
            eng::SceneObject& p = e.CreateObject("BombPoint" + std::to_string(i));
            p.SetPosition(eng::Vec3(float(i), -10.0f, 0.0f));
            spawner.bombSpawnPoints.push_back(&p);
        }
        spawner.moneyTemplate = &e.CreateTemplate("Opening");
        scene.taxTemplate = &e.CreateTemplate("Tax");
        scene.bombTemplate = &e.CreateTemplate("Bomb");
        spawner.taxTemplate = scene.taxTemplate;
        spawner.bombTemplate = scene.bombTemplate;
        scene.spawner = &spawner;
    }
};

}  // namespace game::test
