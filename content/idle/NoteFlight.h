// The flight of one banknote of the paying effect: it leaves its spawn point upward and
// forward with a little sideways drift, spinning, and slows as it rises.
#pragma once

#include "engine/scene/Component.h"
#include "engine/core/Math.h"
#include "game/runner/IPooledObject.h"

namespace content {

class NoteFlight : public eng::Cloneable<NoteFlight>, public game::IPooledObject {
public:
    float speed = 7.0f;      // world units per second at the start
    float spin = 540.0f;     // degrees per second

    // A flight from where the note now stands, each time the effect shows it.
    void OnObjectSpawn() override;

protected:
    // A copy that no effect shows launches when it starts.
    void OnStart() override;
    void OnFrame(float dt) override;

private:
    void Launch();

    eng::Vec3 velocity_{0.0f};
    bool shown_ = false;   // launched by the effect that shows it
};

}  // namespace content
