// The screen's 2D physics: box colliders in screen pixels on interface objects, and a ray
// of unlimited length that finds the first one it hits (the blade ignores touches that lie
// on the upgrade buttons this way).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace eng {

class SceneObject;

// A box in screen pixels (origin bottom-left). The interface keeps rect up to date; content
// may also set it directly.
class ScreenBoxCollider : public Cloneable<ScreenBoxCollider> {
public:
    Vec2 center{0.0f};
    Vec2 size{0.0f};
    // When set, the box follows the interface rectangle of its object every frame.
    bool followInterfaceRect = true;
};

struct RaycastHit2D {
    SceneObject* object = nullptr;
    ScreenBoxCollider* collider = nullptr;
    Vec2 point{0.0f};
    float distance = 0.0f;
    explicit operator bool() const { return object != nullptr; }
};

class Physics2D {
public:
    // The first enabled box on an active object that the ray from origin along direction
    // (any length) hits; a box containing the origin is hit at distance 0.
    static RaycastHit2D Raycast(Vec2 origin, Vec2 direction);
};

}  // namespace eng
