// A rigid body: puts its object under the physics world's control. Dynamic bodies move by
// gravity, forces and contacts and write their pose back to the object after every physics
// step; kinematic bodies follow their object (or SetPosition) and push
// dynamic bodies out of their way. The body's shape is made of the colliders on its object
// and on its children that have no body of their own; a body without a solid collider flies
// through everything (its trigger colliders still report contacts).
//
// Settings can change at any time; they reach the world at the next physics step (or the
// next query). Velocities, forces and positions work before the body is in a world as well
// (they are kept and applied when it enters one).
#pragma once

#include "engine/scene/Component.h"
#include "engine/core/Math.h"
#include "engine/physics/PhysicsTypes.h"

namespace eng {

class Rigidbody : public Cloneable<Rigidbody> {
public:
    float Mass() const { return mass_; }
    void SetMass(float mass);
    // Linear drag: every physics step the velocity is multiplied by 1 / (1 + drag * dt).
    float Drag() const { return drag_; }
    void SetDrag(float drag);
    // The same for the angular velocity (default 0.05).
    void SetAngularDrag(float drag);
    bool IsKinematic() const { return kinematic_; }
    // Making a body kinematic stops it (its velocities become 0).
    void SetKinematic(bool kinematic);
    void SetUseGravity(bool useGravity);
    RigidbodyConstraints Constraints() const { return constraints_; }
    void SetConstraints(RigidbodyConstraints constraints);
    void SetFreezeRotation(bool freeze);
    // Kinematic bodies always test their trigger colliders over the whole path of each physics
    // step (see PhysicsWorld.h); continuous makes a dynamic body do the same.
    void SetContinuous(bool continuous);

    // World velocity (a kinematic body reports the velocity of its last step's motion).
    Vec3 Velocity() const;
    void SetVelocity(Vec3 velocity);
    void SetAngularVelocity(Vec3 velocity);   // radians per second, world axes

    // The body's pose is its object's world pose. Setting it moves the object at once; a
    // kinematic body travels there during the next physics step (in a straight line, which is
    // what a continuous body sweeps), a dynamic one is teleported and keeps its velocity.
    Vec3 Position() const;
    void SetPosition(Vec3 position);
    Quat Rotation() const;
    void SetRotation(Quat rotation);

    // Ignored by kinematic bodies. Impulse and VelocityChange act at once (Velocity() shows
    // them); Force and Acceleration are applied over the next physics step.
    void AddForce(Vec3 force, ForceMode mode = ForceMode::Force);
    void AddTorque(Vec3 torque, ForceMode mode = ForceMode::Force);
    // A push away from center: strength `force` at the centre, falling linearly to nothing at
    // `radius` (a radius of 0 gives the full strength at any distance); direction from the
    // centre moved down by upwardsModifier to the body's position; applied with mode (by
    // default as a force over one physics step). Bodies at or beyond the radius get nothing.
    void AddExplosionForce(float force, Vec3 center, float radius, float upwardsModifier = 0.0f,
                           ForceMode mode = ForceMode::Force);

    // Asleep: Bullet stopped simulating it (and everything it rests on or against) until
    // something touches or wakes it. Not in a world, or kinematic: false.
    bool IsSleeping() const;
    void WakeUp();
    void Sleep();

    // Is registered with a physics world (enabled on an active object while a world exists).
    bool IsInWorld() const { return static_cast<bool>(handle_); }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class physics_detail::WorldImpl;
    void Changed();
    void ForcesPending();
    bool HasPendingForces() const;

    float mass_ = 1.0f;
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;
    bool kinematic_ = false;
    bool useGravity_ = true;
    bool continuous_ = false;
    RigidbodyConstraints constraints_ = RigidbodyConstraints::None;
    // Kept while the body is not in a world, and handed to it when it enters one.
    Vec3 velocity_{0.0f};
    Vec3 angularVelocity_{0.0f};
    // Accumulated until the next physics step: forces (Force) and accelerations.
    Vec3 pendingForce_{0.0f};
    Vec3 pendingAcceleration_{0.0f};
    Vec3 pendingTorque_{0.0f};
    Vec3 pendingAngularAcceleration_{0.0f};
    physics_detail::Handle handle_;
};

}  // namespace eng
