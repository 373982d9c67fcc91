// Small vocabulary shared by the physics components: force modes, body constraints, collision
// layers, the character mover's collision flags and constraint axes. No Bullet type appears here or in
// any other public header of engine/physics.
#pragma once

#include <cstdint>

namespace eng {

// How AddForce and AddTorque read their vector (the game-engine meanings):
//   Force           mass * length / s^2, applied over the next physics step (dv = F dt / m)
//   Acceleration    length / s^2, applied over the next physics step, mass ignored (dv = a dt)
//   Impulse         mass * length / s, an instant change of momentum (dv = J / m)
//   VelocityChange  length / s, an instant change of velocity, mass ignored
enum class ForceMode : uint8_t { Force, Acceleration, Impulse, VelocityChange };

// Axes of a rigid body held still by the solver, in world axes.
enum class RigidbodyConstraints : uint32_t {
    None = 0,
    FreezePositionX = 1u << 1,
    FreezePositionY = 1u << 2,
    FreezePositionZ = 1u << 3,
    FreezeRotationX = 1u << 4,
    FreezeRotationY = 1u << 5,
    FreezeRotationZ = 1u << 6,
    FreezePosition = FreezePositionX | FreezePositionY | FreezePositionZ,
    FreezeRotation = FreezeRotationX | FreezeRotationY | FreezeRotationZ,
    FreezeAll = FreezePosition | FreezeRotation,
};
constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<uint32_t>(a) | static_cast<uint32_t>(b));
}
constexpr RigidbodyConstraints operator&(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<uint32_t>(a) & static_cast<uint32_t>(b));
}
constexpr bool Any(RigidbodyConstraints c) { return static_cast<uint32_t>(c) != 0; }

// Collision layers. Every collider and character mover is on one layer, from 0 to LayerCount - 1
// (0 until set); the world's layer matrix (PhysicsWorld::SetLayerPair) says what the colliders
// of two layers do about each other. Layers cost nothing per layer: a step does the same work
// with one layer as with sixteen.
constexpr int LayerCount = 16;

enum class LayerPair : uint8_t {
    // They collide, and trigger contacts between them are reported. Every pair starts so.
    Meet,
    // No solid contact, no trigger contact. Bullet's broadphase still pairs their boxes, so its
    // own work, and with it the order in which it solves the other contacts, stays as if they
    // met: a recorded run plays back the same with or without the setting.
    Ignore,
    // No contact, and the broadphase never pairs them: the cheapest.
    Never,
};

// Where the character mover's last Move touched something.
enum class CollisionFlags : uint8_t { None = 0, Sides = 1, Above = 2, Below = 4 };
constexpr CollisionFlags operator|(CollisionFlags a, CollisionFlags b) {
    return static_cast<CollisionFlags>(static_cast<uint8_t>(a) | static_cast<uint8_t>(b));
}
constexpr CollisionFlags operator&(CollisionFlags a, CollisionFlags b) {
    return static_cast<CollisionFlags>(static_cast<uint8_t>(a) & static_cast<uint8_t>(b));
}
constexpr bool Any(CollisionFlags f) { return static_cast<uint8_t>(f) != 0; }

// World axes a constraint drives.
enum class Axis : uint8_t { None = 0, X = 1, Y = 2, Z = 4, All = 7 };
constexpr Axis operator|(Axis a, Axis b) { return static_cast<Axis>(static_cast<uint8_t>(a) | static_cast<uint8_t>(b)); }
constexpr bool Has(Axis set, Axis axis) { return (static_cast<uint8_t>(set) & static_cast<uint8_t>(axis)) != 0; }

namespace physics_detail {

class WorldImpl;

// A component's registration with a physics world. A copy (a template's clone) starts
// unregistered: the copy registers itself when it is enabled.
struct Handle {
    WorldImpl* world = nullptr;
    void* record = nullptr;
    Handle() = default;
    Handle(const Handle&) {}
    Handle& operator=(const Handle&) { return *this; }
    explicit operator bool() const { return record != nullptr; }
    void Reset() {
        world = nullptr;
        record = nullptr;
    }
};

}  // namespace physics_detail
}  // namespace eng
