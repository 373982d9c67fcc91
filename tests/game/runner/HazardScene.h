// A small runner scene for the tax note and the bomb: a physics world, the money manager, a
// run controller for its pile, a shaking camera, a blade stand-in, and plain hazard templates
// built as a level builds them. Hazards are copied from the templates as the spawner does.
#pragma once

#include <memory>

#include "engine/frame/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraRig.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/Shapes.h"
#include "game/economy/MoneyManager.h"
#include "game/frame/GManager.h"
#include "game/frame/Tags.h"
#include "game/guidance/CameraShake.h"
#include "game/runner/Bomb.h"
#include "game/runner/Tax.h"
#include "tests/support/TestWorld.h"

namespace game::test {

struct HazardSetup {
    bool cameraShake = true;
    bool runController = true;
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
    eng::MaterialPtr taxLook;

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

        taxSliced = &e.CreateTemplate("TaxSliced");
        for (const char* side : {"LeftBanknote", "RightBanknote"}) {
            const bool left = side[0] == 'L';
            if (!left && !setup.rightHalf) continue;
            eng::SceneObject& piece = e.CreateObject("Banknote", &e.CreateObject(side, taxSliced));
            // Each half's origin in the middle of its half, along the cut note's forward.
            piece.SetLocalPosition(eng::Vec3(0.0f, 0.0f, left ? -0.5f : 0.5f));
            piece.AddComponent<eng::MeshRenderer>(eng::Shapes::Quad(), nullptr);
            if (!left || setup.leftHalfBody) piece.AddComponent<eng::Rigidbody>().SetMass(0.1f);
        }
        taxLook = std::make_shared<eng::Material>(eng::Color::Hex(0xE5484D));
        taxTemplate = &e.CreateTemplate("TaxMoney");
        taxTemplate->SetTag(Tags::Tax);
        taxTemplate->AddComponent<eng::Rigidbody>().SetMass(0.8f);
        auto& box = taxTemplate->AddComponent<eng::BoxCollider>();
        box.SetTrigger(true);
        box.SetSize(eng::Vec3(2.0f, 1.0f, 0.5f));
        taxTemplate->AddComponent<eng::MeshRenderer>(eng::Shapes::Quad(), taxLook);
        taxTemplate->AddComponent<Tax>().moneySlicedTemplate = taxSliced;

        bombTemplate = &e.CreateTemplate("Bomb");
        bombTemplate->SetTag(Tags::Bomb);
        bombTemplate->AddComponent<eng::Rigidbody>().SetMass(0.85f);
        auto& sphere = bombTemplate->AddComponent<eng::SphereCollider>();
        sphere.SetTrigger(true);
        sphere.SetRadius(0.65f);
        bombTemplate->AddComponent<eng::MeshRenderer>(eng::Shapes::Sphere(0.6f), nullptr);
        bombTemplate->AddComponent<Bomb>();
        e.CreateObject(Bomb::FireballName, bombTemplate).AddComponent<eng::ParticleEffect>();
        auto& spark = e.CreateObject("Spark", bombTemplate).AddComponent<eng::ParticleEffect>().settings;
        spark.loop = true;
        spark.emissionRate = 30.0f;
        spark.playOnStart = true;
    }
};

}  // namespace game::test
