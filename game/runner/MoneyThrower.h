// Throws a burst of money copies toward the oncoming lead every 3 s: ten copies of its template
// jump from the thrower to the floor 9 to 12 units in front of it. The copies are the scene's
// to clear away (their template may collect or expire them).
#pragma once

#include "engine/scene/Component.h"
#include "engine/core/Object.h"
#include "engine/scene/SceneObject.h"

namespace game {

class MoneyThrower : public eng::Cloneable<MoneyThrower> {
public:
    static constexpr double BurstInterval = 3.0;   // seconds between bursts
    static constexpr int BurstCount = 10;
    static constexpr float LandingY = 0.47f;
    static constexpr float SpreadX = 5.0f;         // landing x within the thrower's x +- this
    static constexpr float MinReach = 9.0f;        // landing z this far to 12 units before the thrower
    static constexpr float MaxReach = 12.0f;
    static constexpr float JumpHeight = 10.0f;
    static constexpr float JumpSeconds = 1.0f;

    eng::Ref<eng::SceneObject> money;   // the thrown money's template
    float lastThrowTime = 0.0f;         // engine time of the last burst, seconds

protected:
    void OnStart() override;
    void OnFrame(float dt) override;
};

}  // namespace game
