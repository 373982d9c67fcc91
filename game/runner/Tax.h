// The tax note: flies up among the banknotes, and when the blade cuts it, it bursts into two
// halves in its own look and takes 200 from the run's money (never below 0).
#pragma once

#include "engine/scene/Component.h"
#include "engine/core/Object.h"
#include "engine/scene/SceneObject.h"
#include "game/runner/IPooledObject.h"

namespace eng {
class Rigidbody;
}

namespace game {

class MoneySpawner;

class Tax : public eng::Cloneable<Tax>, public IPooledObject {
public:
    // What a cut takes from the run's money.
    static constexpr float Penalty = 200.0f;
    // The push that drives the halves apart: its strength at the cut and its reach (world units).
    static constexpr float BurstForce = 50.0f;
    static constexpr float BurstRadius = 1.0f;
    // Seconds the halves stay before they are destroyed.
    static constexpr float HalvesLifetime = 3.0f;

    // The cut tax note: children "LeftBanknote" and "RightBanknote", each holding a "Banknote"
    // with a mesh renderer and a rigid body.
    eng::Ref<eng::SceneObject> moneySlicedTemplate;
    float startForce = 650.0f;     // launch strength; the impulse is startForce x fixed step
    eng::Ref<eng::Rigidbody> rb;   // the note's own body, taken when it starts
    // The spawner that gave this copy out and takes it (and its halves) back; empty for a copy
    // made otherwise, which is destroyed instead.
    eng::Ref<MoneySpawner> madeBy;

    // The copy given out again: launched as when it first started.
    void OnObjectSpawn() override;

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnTriggerEnter(const eng::TriggerContact& contact) override;

private:
    void Launch();
    bool cut_ = false;   // cut in this flight: it goes at the end of the frame
};

}  // namespace game
