// A runner in miniature around the tutorials as the level scene builds them: the tutorial
// banknote with its halves, the idle hint under the first room, a money manager, a spawner
// with a one-dollar pool, and a blade (a kinematic trigger) parked out of the way.
#pragma once

#include <string>

#include "content/runner/RunnerLevel.h"
#include "content/runner/TutorialContent.h"
#include "engine/frame/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "game/economy/MoneyManager.h"
#include "game/frame/GManager.h"
#include "game/frame/SettingsKeys.h"
#include "game/frame/Tags.h"
#include "game/guidance/Tutorial.h"
#include "game/guidance/TutorialSlicedMoney.h"
#include "game/runner/MoneySpawner.h"
#include "game/runner/ObjectPooler.h"
#include "tests/support/TestWorld.h"

namespace game::test {

// What the store holds before the scene loads; a negative stage leaves the key absent.
struct StoredProgress {
    int tutorialShowed = -1;
    int idleTutorial = -1;
    float currentMoney = 0.0f;
    bool couch = true;   // the first room holds a hidden "Couch"
};

class TutorialWorld {
public:
    explicit TutorialWorld(StoredProgress stored = {}) : withCouch_(stored.couch) {
        eng::SettingsStore& store = world.store();
        if (stored.tutorialShowed >= 0) store.SetInt(SettingsKeys::TutorialShowed, stored.tutorialShowed);
        if (stored.idleTutorial >= 0) store.SetInt(SettingsKeys::IdleTutorial, stored.idleTutorial);
        if (stored.currentMoney != 0.0f) store.SetFloat(SettingsKeys::CurrentMoney, stored.currentMoney);
        world.LoadScene([this](eng::Engine& e, eng::Scene&) { Build(e); });
        world.EnablePhysics();
        Settle();
    }
    // The same scene loaded again on the same store, as the next launch or level would.
    void Reload() {
        world.LoadScene([this](eng::Engine& e, eng::Scene&) { Build(e); });
        Settle();
    }

    // What the start tap does to the runner.
    void Tap() { spawner->isGameStart = true; }
    int Stage() { return world.store().GetInt(SettingsKeys::TutorialShowed); }
    float Money() const { return moneyManager->currentMoney; }
    double Now() { return world.engine().Time().time; }
    // Runs frames until seconds have passed since since (a time from Now()).
    void RunUntil(double since, double seconds) {
        while (Now() < since + seconds - 1e-9) world.Tick();
    }

    // A contact of the blade, standing at bladeAt, with target, as the physics layer delivers it.
    void Touch(eng::SceneObject& target, eng::Vec3 bladeAt) {
        blade->SetPosition(bladeAt);
        eng::TriggerContact contact{*blade, bladeCollider, target.GetComponent<eng::BoxCollider>()};
        world.engine().SendTrigger(eng::Engine::TriggerPhase::Enter, target, contact);
        blade->SetPosition(Parked());
    }
    void TouchFromRight(eng::SceneObject& target) { Touch(target, target.Position() + eng::Vec3(1.0f, 0.0f, 0.0f)); }

    // The copy of the cut tutorial banknote, or nullptr before the cut.
    eng::SceneObject* Halves() { return world.engine().FindByName("TutorialSlicedNote(Clone)"); }
    eng::SceneObject* Half(const char* side) {
        eng::SceneObject* halves = Halves();
        return halves ? halves->FindChild(std::string(side) + "/Banknote") : nullptr;
    }
    static bool HandShown(const eng::SceneObject& o) {
        const eng::SceneObject* hand = o.FindChild("Hand");
        return hand && hand->IsActiveSelf();
    }
    static bool Kinematic(const eng::SceneObject& half) { return half.GetComponent<eng::Rigidbody>()->IsKinematic(); }
    bool NoteLookShown() const {
        return note->FindChild("MoneyNewModel")->GetComponent<eng::MeshRenderer>()->IsEnabled();
    }
    // Live objects of that name.
    int Copies(const std::string& name) {
        int n = 0;
        world.engine().VisitActiveObjects([&](eng::SceneObject& o) {
            n += o.Name() == name && !o.IsBeingDestroyed();
            return false;
        });
        return n;
    }
    // Notes the spawner has handed out from its pool.
    std::size_t Launched() const { return spawner->moneys.size(); }

    static constexpr const char* Sides[2] = {"RightBanknote", "LeftBanknote"};
    static eng::Vec3 Parked() { return eng::Vec3(0.0f, 60.0f, 0.0f); }

    eng::test::TestWorld world;
    MoneyManager* moneyManager = nullptr;
    MoneySpawner* spawner = nullptr;
    GManager* run = nullptr;
    eng::SceneObject* room = nullptr;          // the first room of the idle world
    eng::SceneObject* blade = nullptr;
    eng::SphereCollider* bladeCollider = nullptr;
    eng::SceneObject* note = nullptr;          // the tutorial banknote
    Tutorial* tutorial = nullptr;
    eng::Vec3 placedAt{0.0f};                  // where the scene placed the tutorial banknote
    eng::SceneObject* couch = nullptr;         // "Couch" in the first room, hidden at first
    eng::SceneObject* idleHint = nullptr;      // the idle hint, two levels below the room

private:
    void Settle() {
        world.Tick();
        note = world.engine().FindByName("TutorialMoney");
        tutorial = note ? note->GetComponent<Tutorial>() : nullptr;
        placedAt = note ? note->Position() : eng::Vec3(0.0f);
        idleHint = room->FindChild("TutorialHints/IdleHint");
    }

    void Build(eng::Engine& e) {
        moneyManager = &e.CreateObject("MoneyManager").AddComponent<MoneyManager>();
        auto& pooler = e.CreateObject("ObjectPooler").AddComponent<ObjectPooler>();
        eng::SceneObject& one = e.CreateTemplate("OneDollar");
        one.SetTag("OneDollar");
        pooler.pools.push_back(Pool{"OneDollar", &one, 4});
        spawner = &e.CreateObject("MoneySpawner").AddComponent<MoneySpawner>();
        eng::SceneObject& point = e.CreateObject("SpawnPoint");
        point.SetPosition(eng::Vec3(0.0f, -9.5f, 0.0f));
        spawner->spawnPoints.push_back(&point);
        spawner->bombSpawnPoints.push_back(&point);
        spawner->moneyTemplate = &e.CreateTemplate("Opening");
        spawner->taxTemplate = &e.CreateTemplate("Tax");
        spawner->bombTemplate = &e.CreateTemplate("Bomb");

        // Only the pile and the first room of the run controller are used here.
        run = &e.CreateObject("GManager").AddComponent<GManager>();
        run->SetEnabled(false);
        room = &e.CreateObject("Idle1");
        run->idle1 = room;
        if (withCouch_) {
            couch = &e.CreateObject("Couch", room);
            couch->SetActive(false);
        }

        blade = &e.CreateObject("Blade");
        blade->SetTag(Tags::Blade);
        blade->SetPosition(Parked());
        blade->AddComponent<eng::Rigidbody>().SetKinematic(true);
        bladeCollider = &blade->AddComponent<eng::SphereCollider>();
        bladeCollider->SetRadius(0.2f);
        bladeCollider->SetTrigger(true);

        content::RunnerLevel runner;
        runner.root = &e.CreateObject("Runner");
        content::BuildTutorials(e, runner, *run);
    }

    bool withCouch_ = true;
};

}  // namespace game::test
