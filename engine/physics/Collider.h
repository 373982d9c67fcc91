// Colliders: the shapes of the physics world. A collider on an object that has a Rigidbody
// (on itself or a parent) moves with that body; any other collider is static (it still
// follows its object when code moves it). The object's scale applies to the shape: boxes and
// hulls scale per axis, spheres by the largest axis, capsules by their axis (length) and the
// largest other axis (radius).
//
// A trigger passes through everything and reports contacts (see PhysicsWorld.h); a solid
// collider collides, rests and stacks. Switching trigger on and off, changing the layer,
// resizing, enabling and disabling may happen at any moment: they take effect at the next
// physics step (or query). A switch of trigger or layer keeps the collider's shape and its
// body's: the body is only filed again under its new kind and layer.
#pragma once

#include <vector>

#include "engine/scene/Component.h"
#include "engine/core/Math.h"
#include "engine/physics/PhysicsTypes.h"

namespace eng {

class Rigidbody;

namespace physics_detail {
struct ShapeDesc {
    enum Kind { Box, Sphere, Capsule, Hull } kind = Box;
    Vec3 size{1.0f};          // box
    float radius = 0.5f;      // sphere, capsule
    float height = 2.0f;      // capsule, end to end
    int axis = 1;             // capsule: 0 x, 1 y, 2 z
    const std::vector<Vec3>* points = nullptr;   // hull
};
}  // namespace physics_detail

class Collider : public Component {
public:
    bool IsTrigger() const { return isTrigger_; }
    void SetTrigger(bool trigger);
    // The collision layer, 0 to LayerCount - 1 (others are clamped into it).
    int Layer() const { return layer_; }
    void SetLayer(int layer);
    // Offset of the shape from the object's origin, in the object's local axes.
    Vec3 Center() const { return center_; }
    void SetCenter(Vec3 center);
    // The body this collider belongs to, or nullptr for a static collider (as the world
    // resolved it at the last physics step; before that, the nearest Rigidbody above).
    Rigidbody* AttachedRigidbody() const;
    bool IsInWorld() const { return static_cast<bool>(handle_); }

    virtual void Describe(physics_detail::ShapeDesc& desc) const = 0;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Changed();        // the shape changed
    void FlagsChanged();   // the kind or layer changed, the shape did not

private:
    friend class physics_detail::WorldImpl;
    bool isTrigger_ = false;
    uint8_t layer_ = 0;
    Vec3 center_{0.0f};
    physics_detail::Handle handle_;
};

class BoxCollider : public Cloneable<BoxCollider, Collider> {
public:
    Vec3 Size() const { return size_; }
    void SetSize(Vec3 size);
    void Describe(physics_detail::ShapeDesc& desc) const override;

private:
    Vec3 size_{1.0f};
};

class SphereCollider : public Cloneable<SphereCollider, Collider> {
public:
    float Radius() const { return radius_; }
    void SetRadius(float radius);
    void Describe(physics_detail::ShapeDesc& desc) const override;

private:
    float radius_ = 0.5f;
};

class CapsuleCollider : public Cloneable<CapsuleCollider, Collider> {
public:
    float Radius() const { return radius_; }
    void SetRadius(float radius);
    // End to end, hemispheres included (at least twice the radius).
    float Height() const { return height_; }
    void SetHeight(float height);
    // The capsule's length runs along local x (0), y (1, the default) or z (2).
    int Direction() const { return direction_; }
    void SetDirection(int axis);
    void Describe(physics_detail::ShapeDesc& desc) const override;

private:
    float radius_ = 0.5f;
    float height_ = 2.0f;
    int direction_ = 1;
};

// The convex hull of the given points (in the object's local space, before scale).
class MeshCollider : public Cloneable<MeshCollider, Collider> {
public:
    const std::vector<Vec3>& Points() const { return points_; }
    void SetPoints(std::vector<Vec3> points);
    void Describe(physics_detail::ShapeDesc& desc) const override;

private:
    std::vector<Vec3> points_;
};

}  // namespace eng
