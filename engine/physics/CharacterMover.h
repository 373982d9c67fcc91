// A character mover: an upright capsule that moves its object by a displacement, stopping at
// solid colliders and sliding along them, and says whether it stands on ground. It is not a
// rigid body: gravity is the caller's (move it down), and it pushes nothing. It takes part in
// trigger contacts as a moving side, so static trigger volumes (pay zones) see it enter, stay
// and leave; in those contacts its collider pointers are nullptr. Solid colliders on its own
// object (or below it) are ignored by its moves.
#pragma once

#include "engine/scene/Component.h"
#include "engine/core/Math.h"
#include "engine/physics/PhysicsTypes.h"

namespace eng {

class CharacterMover : public Cloneable<CharacterMover> {
public:
    // Moves the object by displacement (world units). Returns where the move touched solid
    // colliders. Without a physics world the object just moves.
    CollisionFlags Move(Vec3 displacement);
    // The last Move ended with the capsule's bottom on (or within the skin width above) a
    // surface no steeper than the slope limit.
    bool IsGrounded() const { return grounded_; }
    CollisionFlags LastFlags() const { return flags_; }
    // Displacement actually made by the last Move, divided by the frame time it was made in.
    Vec3 Velocity() const { return velocity_; }

    float Radius() const { return radius_; }
    void SetRadius(float radius);
    // End to end, hemispheres included.
    float Height() const { return height_; }
    void SetHeight(float height);
    // The capsule's centre relative to the object's position (scaled, not rotated).
    Vec3 Center() const { return center_; }
    void SetCenter(Vec3 center);
    // The gap kept between the capsule and what it touches.
    void SetSkinWidth(float skin);
    // The collision layer, 0 to LayerCount - 1 (others are clamped into it): the mover stops at
    // solid colliders and hears triggers only of layers that meet it.
    int Layer() const { return layer_; }
    void SetLayer(int layer);

    bool IsInWorld() const { return static_cast<bool>(handle_); }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class physics_detail::WorldImpl;
    float radius_ = 0.5f;
    float height_ = 2.0f;
    Vec3 center_{0.0f};
    float skinWidth_ = 0.02f;
    float slopeLimit_ = 45.0f;
    uint8_t layer_ = 0;
    bool grounded_ = false;
    CollisionFlags flags_ = CollisionFlags::None;
    Vec3 velocity_{0.0f};
    physics_detail::Handle handle_;
};

}  // namespace eng
