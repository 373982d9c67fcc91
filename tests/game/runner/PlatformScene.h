// A small scene for the platform stack: a lead tagged "Player" under a parent that the wave
// swells, a bank without labels, and a template of a loose platform, both made of the demo's
// stack parts (kinematic body, trigger box, parent constraint driving y and z, manager). The
// lead faces -z, so the chain trails toward -z.
#pragma once

#include <vector>

#include "content/demo/StackPlatform.h"
#include "engine/frame/Engine.h"
#include "engine/physics/Physics.h"
#include "game/economy/MoneyManager.h"
#include "game/frame/Tags.h"
#include "game/runner/MainPlatformManager.h"
#include "game/runner/PlatformManager.h"
#include "tests/support/TestWorld.h"

namespace game::test {

inline constexpr eng::Vec3 PlatformSize = content::StackPlatformBox;

class PlatformWorld {
public:
    explicit PlatformWorld(uint64_t seed = 7, bool withLead = true) : world(seed) {
        world.EnablePhysics();
        world.LoadScene([this, withLead](eng::Engine& e, eng::Scene&) {
            auto& bank = e.CreateObject("MoneyManager").AddComponent<MoneyManager>();
            bank.moneyPoolCount = 0;
            platformTemplate = &e.CreateTemplate("Platform");
            platformTemplate->SetTag(Tags::Platform);
            content::AddStackPlatformParts(*platformTemplate);
            platformTemplate->GetComponent<PlatformManager>()->SetEnabled(false);
            if (!withLead) return;
            root = &e.CreateObject("Runner");
            lead = &e.CreateObject("Player", root);
            lead->SetTag(Tags::Player);
            lead->SetLocalRotation(eng::EulerDegrees(0.0f, 180.0f, 0.0f));
            chain = &lead->AddComponent<MainPlatformManager>();
            content::AddStackPlatformParts(*lead);
        });
    }

    // A loose platform copied from the template at world point at.
    eng::SceneObject& Loose(eng::Vec3 at) {
        return world.engine().Instantiate(*platformTemplate, at, eng::IdentityQuat());
    }
    eng::SceneObject& Element(std::size_t k) const { return *chain->platformList.at(k).Get(); }
    PlatformManager& ManagerAt(std::size_t k) const { return *Element(k).GetComponent<PlatformManager>(); }
    std::size_t Length() const { return chain->platformList.size(); }
    // Grows the chain by real pickups: each new platform is laid where it touches only the tail.
    void Grow(int platforms) {
        for (int i = 0; i < platforms; ++i) {
            eng::SceneObject& tail = Element(Length() - 1);
            const eng::Vec3 at = tail.Position() + eng::Vec3(0.0f, 0.0f, -(PlatformSize.z - 0.05f));
            Loose(at);
            world.Tick(3);
        }
        world.RunFor(1.0f);   // the lags settle and the waves end
    }
    float Bank() const { return MoneyManager::Instance()->money; }

    eng::test::TestWorld world;
    eng::SceneObject* platformTemplate = nullptr;
    eng::SceneObject* root = nullptr;
    eng::SceneObject* lead = nullptr;
    MainPlatformManager* chain = nullptr;

};

}  // namespace game::test
