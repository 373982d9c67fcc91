// The bomb: flies up among the banknotes, and when the blade touches it, it explodes once:
// the camera shakes, bodies in reach are blown away, the run's money loses 30 percent and
// the pile of cut pieces is removed piece by piece for as long as the bomb lives.
#pragma once

#include "engine/scene/Component.h"
#include "engine/core/Object.h"
#include "engine/routines/Routine.h"
#include "game/runner/IPooledObject.h"

namespace eng {
class Rigidbody;
class SphereCollider;
}  // namespace eng

namespace game {

class GManager;
class MoneySpawner;

class Bomb : public eng::Cloneable<Bomb>, public IPooledObject {
public:
    static constexpr float ShakeIntensity = 5.0f;
    static constexpr float ShakeSeconds = 0.1f;
    // The push comes from this far below the bomb, so what it pushes is lifted (world units).
    static constexpr float UpwardsModifier = 3.0f;
    // The share of the run's money an explosion takes, in percent.
    static constexpr float PenaltyPercent = 30.0f;
    // Seconds between two pile pieces removed.
    static constexpr float DeleteInterval = 0.1f;
    // Seconds from the explosion until the bomb's object is destroyed.
    static constexpr float Lifetime = 5.0f;
    // The child whose particle effect is the explosion.
    static constexpr const char* FireballName = "ExplosionFireballFire";

    float radius = 500.0f;         // reach of the explosion, world units
    float power = 1000.0f;         // strength of the explosion push at the bomb's centre
    eng::Ref<GManager> gManager;   // the run controller whose pile the explosion removes; found when the bomb starts
    eng::Ref<eng::Rigidbody> rb;   // the bomb's own body, taken when it starts
    float startForce = 650.0f;     // launch strength; the impulse is startForce x fixed step
    // The spawner that gave this copy out and takes it back; empty for a bomb made otherwise,
    // which is destroyed instead.
    eng::Ref<MoneySpawner> madeBy;

    // The copy given out again (its parts already as its template's): launched anew.
    void OnObjectSpawn() override;

    // Destroys the pile's entries one by one, DeleteInterval apart, reading the count again at
    // every turn; clears the list when it reaches the end. Ends with the bomb's object.
    eng::Routine DeleteMoneies();

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnTriggerEnter(const eng::TriggerContact& contact) override;

private:
    void Explode();

    eng::Ref<eng::SphereCollider> sphereCollider_;   // off once the bomb has exploded
};

}  // namespace game
