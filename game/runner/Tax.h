// The tax note: flies up among the banknotes, and when the blade cuts it, it bursts into two
// halves in its own look and takes 200 from the run's money (never below 0).
#pragma once

#include "engine/scene/Component.h"
#include "engine/core/Object.h"
#include "engine/scene/SceneObject.h"

namespace eng {
class Rigidbody;
}

namespace game {

class Tax : public eng::Cloneable<Tax> {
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

protected:
    void OnStart() override;
    void OnTriggerEnter(const eng::TriggerContact& contact) override;
};

}  // namespace game
