// The flight of one banknote of the paying effect: it leaves its spawn point upward and
// forward with a little sideways drift, spinning, and slows as it rises.
#pragma once

#include "engine/scene/Component.h"
#include "engine/core/Math.h"

namespace content {

class NoteFlight : public eng::Cloneable<NoteFlight> {
public:
    float speed = 7.0f;      // world units per second at the start
    float spin = 540.0f;     // degrees per second

protected:
    void OnStart() override;
    void OnFrame(float dt) override;

private:
    eng::Vec3 velocity_{0.0f};
};

}  // namespace content
