// Rigid body settings and state: kept on the component, handed to the world's body.
#include "engine/physics/Rigidbody.h"

#include <algorithm>

#include "engine/frame/Engine.h"
#include "engine/physics/detail/WorldImpl.h"

namespace eng {

using physics_detail::FromBt;
using physics_detail::ToBt;

// Keeps a rigid body's settings on the component and hands them, with its motion, to a Bullet body
// once the world has one. Setting changes are stored first and then announced through Changed.
// Velocity changes go straight to the live body, or into stored fields while there is none.
// Continuous forces add up in pending fields until the world applies them in a step. Position and
// rotation are those of the owner object, and a kinematic body ignores velocities, forces and
// torques set here.
void Rigidbody::OnEnable() {
    if (PhysicsWorld* world = GetEngine().Find<PhysicsWorld>()) world->Impl().AddBody(*this);
    else physics_detail::NoWorld("Rigidbody", Owner());
}

void Rigidbody::OnDisable() {
    if (handle_) handle_.world->RemoveBody(*this);
}

void Rigidbody::Changed() {
    // Unregistered, the new value just waits in its field.
    if (handle_) handle_.world->BodyChanged(*this);
}

void Rigidbody::SetMass(float mass) {
    // The floor keeps force / mass_ in AddForce from dividing by zero.
    mass_ = std::max(mass, 1e-6f);
    Changed();
}

void Rigidbody::SetDrag(float drag) {
    drag_ = std::max(drag, 0.0f);
    Changed();
}

void Rigidbody::SetAngularDrag(float drag) {
    angularDrag_ = std::max(drag, 0.0f);
    Changed();
}

void Rigidbody::SetKinematic(bool kinematic) {
    // Repeating the current value returns before Changed, so it causes no work in the world.
    if (kinematic == kinematic_) return;
    kinematic_ = kinematic;
    if (kinematic) {
        velocity_ = angularVelocity_ = Vec3(0.0f);
        // Forces queued while the body was dynamic would otherwise still be waiting when it turns
        // dynamic again.
        pendingForce_ = pendingAcceleration_ = pendingTorque_ = pendingAngularAcceleration_ = Vec3(0.0f);
    }
    Changed();
}

void Rigidbody::SetUseGravity(bool useGravity) {
    if (useGravity == useGravity_) return;
    useGravity_ = useGravity;
    Changed();
}

void Rigidbody::SetConstraints(RigidbodyConstraints constraints) {
    if (constraints == constraints_) return;
    constraints_ = constraints;
    Changed();
}

void Rigidbody::SetFreezeRotation(bool freeze) {
    using RC = RigidbodyConstraints;
    // Only the position bits survive, so single rotation freezes are overwritten. From
    // FreezePositionY | FreezeRotationX, true gives Y plus all three rotations and false leaves Y
    // alone.
    RC position = constraints_ & RC::FreezePosition;
    SetConstraints(freeze ? position | RC::FreezeRotation : position);
}

void Rigidbody::SetContinuous(bool continuous) {
    if (continuous == continuous_) return;
    continuous_ = continuous;
    Changed();
}

namespace {
// Null both when the component is unregistered and when the world has no live body for it; callers
// handle the two cases alike.
btRigidBody* Live(const Rigidbody& rb, const physics_detail::Handle& h) { return h ? h.world->LiveBody(rb) : nullptr; }
// Zeroes the parts of v on frozen axes, with `rotation` choosing which bits count. Under
// FreezePositionY, (1, 2, 3) becomes (1, 0, 3).
Vec3 Frozen(Vec3 v, RigidbodyConstraints c, bool rotation) {
    using RC = RigidbodyConstraints;
    if (Any(c & (rotation ? RC::FreezeRotationX : RC::FreezePositionX))) v.x = 0;
    if (Any(c & (rotation ? RC::FreezeRotationY : RC::FreezePositionY))) v.y = 0;
    if (Any(c & (rotation ? RC::FreezeRotationZ : RC::FreezePositionZ))) v.z = 0;
    return v;
}
}  // namespace

Vec3 Rigidbody::Velocity() const {
    // SetVelocity and AddForce leave velocity_ alone while a live body exists, so the body has to
    // be asked first.
    if (btRigidBody* body = Live(*this, handle_)) return FromBt(body->getLinearVelocity());
    return kinematic_ ? Vec3(0.0f) : velocity_;
}

void Rigidbody::SetVelocity(Vec3 velocity) {
    if (kinematic_) return;
    velocity = Frozen(velocity, constraints_, false);
    if (btRigidBody* body = Live(*this, handle_)) {
        body->setLinearVelocity(ToBt(velocity));
        // Setting a velocity does not wake a sleeping Bullet body; without this call it would stay
        // where it is.
        body->activate(true);
    } else {
        velocity_ = velocity;
    }
}

void Rigidbody::SetAngularVelocity(Vec3 velocity) {
    if (kinematic_) return;
    velocity = Frozen(velocity, constraints_, true);
    if (btRigidBody* body = Live(*this, handle_)) {
        body->setAngularVelocity(ToBt(velocity));
        body->activate(true);
    } else {
        angularVelocity_ = velocity;
    }
}

Vec3 Rigidbody::Position() const { return Owner().Position(); }
void Rigidbody::SetPosition(Vec3 position) { Owner().SetPosition(position); }
Quat Rigidbody::Rotation() const { return Owner().Rotation(); }
void Rigidbody::SetRotation(Quat rotation) { Owner().SetRotation(glm::normalize(rotation)); }

// The world applies pending forces only to the bodies that have some.
void Rigidbody::ForcesPending() {
    if (handle_) handle_.world->ForcesPending(*this);
}

bool Rigidbody::HasPendingForces() const {
    const Vec3 zero(0.0f);
    // The test is on the sums, so opposite forces that cancel exactly count as none.
    return pendingForce_ != zero || pendingAcceleration_ != zero || pendingTorque_ != zero || pendingAngularAcceleration_ != zero;
}

void Rigidbody::AddForce(Vec3 force, ForceMode mode) {
    if (kinematic_) return;
    switch (mode) {
        case ForceMode::Force:
            // Calls before the same step add up: two forces of 5 act as one of 10.
            pendingForce_ += force;
            ForcesPending();
            break;
        case ForceMode::Acceleration:
            pendingAcceleration_ += force;
            ForcesPending();
            break;
        case ForceMode::Impulse:
        case ForceMode::VelocityChange: {
            // An impulse of 10 on mass 2 changes the velocity by 5; a VelocityChange of 10 changes
            // it by 10 at any mass.
            Vec3 dv = mode == ForceMode::Impulse ? force / mass_ : force;
            dv = Frozen(dv, constraints_, false);
            if (btRigidBody* body = Live(*this, handle_)) {
                body->setLinearVelocity(body->getLinearVelocity() + ToBt(dv));
                body->activate(true);
            } else {
                velocity_ += dv;
            }
            break;
        }
    }
}

void Rigidbody::AddTorque(Vec3 torque, ForceMode mode) {
    if (kinematic_) return;
    btRigidBody* body = Live(*this, handle_);
    switch (mode) {
        case ForceMode::Force:
            pendingTorque_ += torque;
            ForcesPending();
            break;
        case ForceMode::Acceleration:
            pendingAngularAcceleration_ += torque;
            ForcesPending();
            break;
        case ForceMode::Impulse:
            if (body) {
                // The world-space inverse inertia turns the impulse into a change of spin, so the
                // same impulse turns a long body differently about each axis. The angular factor
                // then scales each axis, in the place Frozen has in the VelocityChange case.
                body->setAngularVelocity(body->getAngularVelocity() +
                                         body->getInvInertiaTensorWorld() * ToBt(torque) * body->getAngularFactor());
                body->activate(true);
            } else {
                // No inertia known yet: the same change spread over the next step.
                pendingTorque_ += torque / Time::FixedStep;
                ForcesPending();
            }
            break;
        case ForceMode::VelocityChange: {
            Vec3 dw = Frozen(torque, constraints_, true);
            if (body) {
                body->setAngularVelocity(body->getAngularVelocity() + ToBt(dw));
                body->activate(true);
            } else {
                angularVelocity_ += dw;
            }
            break;
        }
    }
}

void Rigidbody::AddExplosionForce(float force, Vec3 center, float radius, float upwardsModifier, ForceMode mode) {
    if (kinematic_) return;
    const Vec3 p = Position();
    const float distance = glm::length(p - center);
    float strength = force;
    if (radius > 0.0f) {
        // Strength falls linearly to zero at the radius: force 100, radius 10 and distance 4 give
        // 60. A radius of zero or less skips the falloff and pushes at full strength from any
        // distance.
        if (distance >= radius) return;
        strength = force * (1.0f - distance / radius);
    }
    // Lowering the origin tilts the push upward without touching the strength, which was measured
    // from the real center. A body 3 to the side at the same height, with a modifier of 4, is
    // pushed along (0.6, 0.8).
    const Vec3 from = center - Vec3(0.0f, upwardsModifier, 0.0f);
    const Vec3 d = p - from;
    const float length = glm::length(d);
    // A body right at the origin has no direction of its own; straight up stands in and avoids
    // dividing by zero.
    const Vec3 direction = length > 1e-6f ? d / length : Vec3(0.0f, 1.0f, 0.0f);
    AddForce(direction * strength, mode);
}

bool Rigidbody::IsSleeping() const {
    btRigidBody* body = Live(*this, handle_);
    // A body that is only ready to sleep has another activation state and still counts as awake.
    return body && !kinematic_ && body->getActivationState() == ISLAND_SLEEPING;
}

void Rigidbody::WakeUp() {
    if (btRigidBody* body = Live(*this, handle_)) body->activate(true);
}

void Rigidbody::Sleep() {
    btRigidBody* body = Live(*this, handle_);
    if (!body || kinematic_) return;
    // Cleared before sleeping, so that the body does not resume its old motion when something
    // wakes it.
    body->setLinearVelocity(btVector3(0, 0, 0));
    body->setAngularVelocity(btVector3(0, 0, 0));
    body->setActivationState(ISLAND_SLEEPING);
}

}  // namespace eng
