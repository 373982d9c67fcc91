// The idle world's camera: behind and above the character, about 45 degrees down, following
// it with a critically damped lag.
#pragma once

#include "engine/scene/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/scene/SceneObject.h"

namespace content {

class IdleCameraFollow : public eng::Cloneable<IdleCameraFollow> {
public:
    eng::Ref<eng::SceneObject> target;        // the character
    eng::Vec3 offset{0.0f, 11.5f, -10.5f};    // from the target's floor point, world units
    eng::Vec3 lookAhead{0.0f, 0.0f, 1.0f};    // the point watched, from the target's floor point
    float smoothTime = 0.25f;                 // seconds
    float minZ = -1e9f;                       // the followed point stops here (world z): no empty view past the front

    void SnapToTarget();

protected:
    void OnStart() override { SnapToTarget(); }
    void OnAfterFrame(float dt) override;

private:
    eng::Vec3 Floor() const;
    eng::Vec3 velocity_{0.0f};
};

}  // namespace content
