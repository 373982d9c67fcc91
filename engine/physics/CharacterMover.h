// A capsule moved by displacements that slides along solid colliders and knows whether it
// stands on ground; it takes part in trigger contacts (pay zones are static triggers).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace eng {

class CharacterMover : public Cloneable<CharacterMover> {
public:
    float radius = 0.5f;
    float height = 2.0f;
    Vec3 center{0.0f, 1.0f, 0.0f};
    float stepOffset = 0.3f;
    float slopeLimitDegrees = 45.0f;

    // Moves by displacement (world units) now, sliding along what it hits.
    void Move(Vec3 displacement);
    bool IsGrounded() const { return grounded_; }
    Vec3 Velocity() const { return velocity_; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    bool grounded_ = false;
    Vec3 velocity_{0.0f};
    int32_t worldSlot_ = -1;
};

}  // namespace eng
