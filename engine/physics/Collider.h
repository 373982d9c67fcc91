// Colliders: the shapes bodies collide and trigger with. A collider on an object without a
// Rigidbody (on itself or a parent) is static. isTrigger and the enabled flag may change at
// any moment; the world picks the change up before its next step.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace eng {

class Rigidbody;
class PhysicsWorld;

class Collider : public Component {
public:
    bool isTrigger = false;
    Vec3 center{0.0f};   // in the object's local space

    // The rigid body this collider moves with (on its object or a parent), nullptr when static.
    Rigidbody* AttachedRigidbody() const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    int32_t worldSlot_ = -1;   // the world's record of this collider
};

class BoxCollider : public Cloneable<BoxCollider, Collider> {
public:
    Vec3 size{1.0f};   // full extents, local units
};

class SphereCollider : public Cloneable<SphereCollider, Collider> {
public:
    float radius = 0.5f;
};

class CapsuleCollider : public Cloneable<CapsuleCollider, Collider> {
public:
    float radius = 0.5f;
    float height = 2.0f;   // end to end, including the caps
    int axis = 1;          // 0 = x, 1 = y, 2 = z
};

// A convex hull of the given points (local space).
class MeshCollider : public Cloneable<MeshCollider, Collider> {
public:
    std::vector<Vec3> points;
};

}  // namespace eng
