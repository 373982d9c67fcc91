// The screen's 2D physics: axis-aligned boxes in screen pixels (origin bottom left, as the
// touches report them) on interface objects, and a ray cast against them. The interface layer
// sets each box from its object's screen rectangle with SetRect; until it does, a box holds
// the rectangle it was given. Independent of the 3D world: no PhysicsWorld is needed.
#pragma once

#include <limits>

#include "engine/scene/Component.h"
#include "engine/core/Math.h"

namespace eng {

class ScreenBoxCollider : public Cloneable<ScreenBoxCollider> {
public:
    ScreenBoxCollider() = default;
    ScreenBoxCollider(Vec2 center, Vec2 size) : center_(center), size_(size) {}
    ScreenBoxCollider(const ScreenBoxCollider& other);
    ~ScreenBoxCollider() override;

    Vec2 Center() const { return center_; }
    Vec2 Size() const { return size_; }
    void SetRect(Vec2 center, Vec2 size) {
        center_ = center;
        size_ = size;
    }
    bool Contains(Vec2 point) const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Vec2 center_{0.0f};
    Vec2 size_{0.0f};
    bool registered_ = false;
};

struct RaycastHit2D {
    SceneObject* object = nullptr;
    ScreenBoxCollider* collider = nullptr;
    Vec2 point{0.0f};
    float distance = 0.0f;   // in pixels along the ray; 0 when the ray starts inside the box
    explicit operator bool() const { return collider != nullptr; }
};

struct Physics2D {
    // The first enabled box (on an active object) along the ray from origin in direction
    // (normalised here; a zero direction hits nothing), up to distance pixels. A ray that
    // starts inside a box hits it at distance 0. Ties go to the box enabled first.
    static RaycastHit2D Raycast(Vec2 origin, Vec2 direction,
                                float distance = std::numeric_limits<float>::infinity());
};

}  // namespace eng
