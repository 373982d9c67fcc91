// A rigid body: dynamic (moved by the simulation) or kinematic (moved by setting its position,
// as the blade is). The body follows its object's transform and writes the simulated
// placement back after each step.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace eng {

enum class ForceMode {
    Force,            // a force applied over one physics step (mass-dependent)
    Impulse,          // an instant change of momentum (mass-dependent)
    VelocityChange,   // an instant change of velocity
    Acceleration,     // an acceleration over one physics step
};

class Rigidbody : public Cloneable<Rigidbody> {
public:
    float mass = 1.0f;
    float drag = 0.0f;          // linear: velocity shrinks by 1 / (1 + drag * dt) per step
    float angularDrag = 0.05f;
    bool useGravity = true;
    bool freezeRotation = false;
    // Kinematic bodies ignore forces and move only where their object is placed; the contact
    // test of a kinematic body covers the path it moved since the last step.
    bool IsKinematic() const { return kinematic_; }
    void SetKinematic(bool kinematic);

    Vec3 Velocity() const;
    void SetVelocity(Vec3 velocity);
    Vec3 AngularVelocity() const;
    void SetAngularVelocity(Vec3 velocity);
    void AddForce(Vec3 force, ForceMode mode = ForceMode::Force);
    void AddTorque(Vec3 torque, ForceMode mode = ForceMode::Force);
    // A push from center: strength force at the centre falling linearly to nothing at radius,
    // along the direction from the centre (moved down by upwardsModifier) to the body.
    void AddExplosionForce(float force, Vec3 center, float radius, float upwardsModifier = 0.0f,
                           ForceMode mode = ForceMode::Force);
    // Kinematic bodies: the position to be at by the next step.
    void MovePosition(Vec3 position);
    bool IsSleeping() const;
    void WakeUp();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    bool kinematic_ = false;
    int32_t worldSlot_ = -1;
    // Held while the body is not in a world yet (set before enable, or on a template).
    Vec3 pendingVelocity_{0.0f};
    Vec3 pendingAngularVelocity_{0.0f};
};

}  // namespace eng
