// The runner's banknote: launched from its spawn point when the pool hands it out, cut by the
// blade into a sliced note worth twice its value, gone 6 s after launch if nothing cuts it.
#pragma once

#include <string_view>

#include "engine/scene/Component.h"
#include "engine/core/Object.h"
#include "engine/routines/Routine.h"
#include "game/runner/IPooledObject.h"

namespace eng {
class Rigidbody;
class BoxCollider;
}  // namespace eng

namespace game {

class MoneySpawner;

class Money : public eng::Cloneable<Money>, public IPooledObject {
public:
    eng::Ref<MoneySpawner> moneySpawner;     // found at every hand-out
    float startForce = 650.0f;               // launch strength; the impulse is startForce x fixed step
    eng::Ref<eng::Rigidbody> rb;             // the note's own body, taken at every hand-out
    eng::Ref<eng::BoxCollider> boxCollider;  // the volume the blade must touch, taken at every hand-out

    void OnObjectSpawn() override;
    // Ends the note's life: 0.25 s after a cut (sliced) or 6 s after launch.
    eng::Routine SetActiveObject(bool sliced);

    // The value of a denomination tag, or 0 for a tag that is not a banknote's.
    static float ValueOf(std::string_view tag);

protected:
    void OnCreate() override;
    void OnTriggerEnter(const eng::TriggerContact& contact) override;
};

}  // namespace game
