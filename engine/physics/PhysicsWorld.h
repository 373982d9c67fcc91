// The 3D physics world (Bullet underneath): steps at the engine's fixed step, moves bodies,
// and delivers trigger contacts after the step to both objects of a pair. The host makes one
// per engine; it registers itself and leaves when destroyed.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Subsystem.h"

namespace eng {

class Engine;
class Collider;
class Rigidbody;
class CharacterMover;

class PhysicsWorld : public Subsystem {
public:
    explicit PhysicsWorld(Engine& engine);
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // The world of that engine, or nullptr when none was made.
    static PhysicsWorld* Find(const Engine& engine);

    Vec3 gravity{0.0f, -9.81f, 0.0f};

    // Colliders on active objects touching the sphere (triggers included).
    void OverlapSphere(Vec3 center, float radius, std::vector<Collider*>& out) const;
    std::size_t BodyCount() const;

    void PhysicsStep(float dt) override;
    void ObjectDestroyed(SceneObject& object) override;

private:
    friend class Collider;
    friend class Rigidbody;
    friend class CharacterMover;
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace eng
