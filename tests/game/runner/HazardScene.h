// A small runner scene for the tax note and the bomb: a physics world, the money manager, a
// run controller for its pile, a shaking camera, a blade stand-in, and the level's own hazard
// templates, with a fault of the cut tax note when a test asks for one. Hazards are copied
// from the templates as the spawner does.
#pragma once

#include <memory>

#include "content/runner/HazardHintContent.h"
#include "content/runner/HazardTemplates.h"
#include "engine/frame/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraRig.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleEffect.h"
#include "game/economy/MoneyManager.h"
#include "game/frame/GManager.h"
#include "game/frame/Tags.h"
#include "game/guidance/CameraShake.h"
#include "game/guidance/HazardHint.h"
#include "game/runner/Bomb.h"
#include "game/runner/Tax.h"
#include "tests/support/TestWorld.h"

namespace game::test {

struct HazardSetup {
    bool cameraShake = true;
    bool runController = true;
    bool hint = false;   // the level's one-time hazard hint
    // Faults of the cut tax note template.
    bool rightHalf = true;
    bool leftHalfBody = true;
};

class HazardWorld {
public:
    explicit HazardWorld(HazardSetup setup = {}) {
        world.LoadScene([this, setup](eng::Engine& e, eng::Scene&) { Build(e, setup); });
        eng::PhysicsSettings physics;
        physics.gravity = eng::Vec3(0.0f);   // launches and pushes read as plain velocities
        world.EnablePhysics(physics);
        world.Tick();
    }

    // A copy of a hazard template at a place, started (as the spawner's copies are by the next frame).
    eng::SceneObject& Make(eng::SceneObject& templ, eng::Vec3 at = eng::Vec3(0.0f), eng::Quat rotation = eng::Quat(1, 0, 0, 0)) {
        eng::SceneObject& copy = world.engine().Instantiate(templ, at, rotation);
        world.Tick();
        return copy;
    }
    eng::SceneObject& MakeTax(eng::Vec3 at = eng::Vec3(0.0f)) { return Make(*taxTemplate, at); }
    eng::SceneObject& MakeBomb(eng::Vec3 at = eng::Vec3(0.0f)) { return Make(*bombTemplate, at); }

    // A contact of other with the hazard, as the physics layer delivers it.
    void Touch(eng::SceneObject& hazard, eng::SceneObject& other) {
        eng::TriggerContact contact{other, other.GetComponent<eng::BoxCollider>(), hazard.GetComponent<eng::Collider>()};
        world.engine().SendTrigger(eng::Engine::TriggerPhase::Enter, hazard, contact);
    }
    void Cut(eng::SceneObject& hazard) { Touch(hazard, *blade); }

    void SetRunMoney(float value) {
        money->currentMoney = value;
        money->SaveCurrentMoney();
    }
    int Failures() { return world.haptics().Count(eng::HapticKind::Failure); }

    // Live copies of a template ("<name>(Clone)") not on their way out.
    int LiveCopies(const std::string& name) {
        int n = 0;
        world.engine().VisitActiveObjects([&](eng::SceneObject& o) {
            if (o.Name() == name + "(Clone)" && !o.IsBeingDestroyed()) ++n;
            return false;
        });
        return n;
    }

    eng::test::TestWorld world;
    MoneyManager* money = nullptr;
    GManager* gManager = nullptr;
    eng::CameraRig* rig = nullptr;
    eng::SceneObject* blade = nullptr;
    eng::SceneObject* taxTemplate = nullptr;
    eng::SceneObject* taxSliced = nullptr;
    eng::SceneObject* bombTemplate = nullptr;
    HazardHint* hint = nullptr;

private:
    void Build(eng::Engine& e, const HazardSetup& setup) {
        money = &e.CreateObject("MoneyManager").AddComponent<MoneyManager>();
        if (setup.runController) {
            gManager = &e.CreateObject("GManager").AddComponent<GManager>();
            gManager->SetEnabled(false);   // only its pile is used here
        }
        if (setup.cameraShake) {
            eng::SceneObject& cam = e.CreateObject("RunnerCamera");
            cam.AddComponent<eng::Camera>();
            rig = &cam.AddComponent<eng::CameraRig>();
            cam.AddComponent<CameraShake>();
        }
        blade = &e.CreateObject("Blade");
        blade->SetTag(Tags::Blade);
        blade->SetPosition(eng::Vec3(0.0f, 50.0f, 0.0f));

        if (setup.hint) hint = &content::BuildHazardHint(e);
        const content::HazardTemplates hazards = content::BuildHazardTemplates(e);
        taxTemplate = hazards.tax;
        taxSliced = hazards.taxSliced;
        bombTemplate = hazards.bomb;
        // The faults go by the end of the first frame, before any hazard is made.
        if (!setup.rightHalf) e.Destroy(*taxSliced->FindChild("RightBanknote"));
        if (!setup.leftHalfBody)
            e.Destroy(*taxSliced->FindChild("LeftBanknote/Banknote")->GetComponent<eng::Rigidbody>());
    }
};

}  // namespace game::test
