// The screen's boxes and the 2D ray.
#include "engine/physics/Physics2D.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/scene/SceneObject.h"

namespace eng {
namespace {

// Enabled boxes, in the order they were enabled.
std::vector<ScreenBoxCollider*>& Boxes() {
    // One list serves the whole program and is built on first use. It holds plain pointers without
    // owning them, so a box must take itself out before it dies.
    static std::vector<ScreenBoxCollider*> boxes;
    return boxes;
}

}  // namespace

// registered_ is deliberately not copied: it stays false, so the copy's own OnEnable adds it to
// the list instead of returning early.
ScreenBoxCollider::ScreenBoxCollider(const ScreenBoxCollider& other)
    : Cloneable<ScreenBoxCollider>(other), center_(other.center_), size_(other.size_) {}

ScreenBoxCollider::~ScreenBoxCollider() {
    // Covers a box destroyed while still registered, which would otherwise leave a dangling
    // pointer for Raycast.
    if (registered_) std::erase(Boxes(), this);
}

void ScreenBoxCollider::OnEnable() {
    if (registered_) return;
    Boxes().push_back(this);
    registered_ = true;
}

void ScreenBoxCollider::OnDisable() {
    if (!registered_) return;
    std::erase(Boxes(), this);
    registered_ = false;
}

bool ScreenBoxCollider::Contains(Vec2 point) const {
    const Vec2 half = glm::abs(size_) * 0.5f;
    return std::abs(point.x - center_.x) <= half.x && std::abs(point.y - center_.y) <= half.y;
}

RaycastHit2D Physics2D::Raycast(Vec2 origin, Vec2 direction, float distance) {
    RaycastHit2D best;
    const float length = glm::length(direction);
    // The negated comparisons also turn away NaN, which fails every ordering test.
    if (!(length > 1e-12f) || !(distance >= 0.0f)) return best;
    const Vec2 d = direction / length;
    float bestT = distance;
    for (ScreenBoxCollider* box : Boxes()) {
        if (!box->IsActiveAndEnabled()) continue;
        const Vec2 half = glm::abs(box->Size()) * 0.5f;
        if (half.x <= 0.0f || half.y <= 0.0f) continue;
        const Vec2 lo = box->Center() - half, hi = box->Center() + half;
        // Starting from the best distance so far rules out boxes that begin farther away.
        float tmin = 0.0f, tmax = bestT;
        bool hit = true;
        for (int axis = 0; axis < 2 && hit; ++axis) {
            // A ray parallel to this axis would divide by almost zero; it can only hit if its
            // origin already lies between the two edges.
            if (std::abs(d[axis]) < 1e-12f) {
                hit = origin[axis] >= lo[axis] && origin[axis] <= hi[axis];
            } else {
                // These are the distances to the two edges: from 0 along +x, a box from 10 to 20
                // gives 10 and 20. The ray hits if the intervals of both axes overlap.
                float t1 = (lo[axis] - origin[axis]) / d[axis];
                float t2 = (hi[axis] - origin[axis]) / d[axis];
                if (t1 > t2) std::swap(t1, t2);
                tmin = std::max(tmin, t1);
                tmax = std::min(tmax, t2);
                hit = tmin <= tmax;
            }
        }
        if (!hit) continue;
        // The first hit is accepted even exactly at the distance limit; after that only a strictly
        // nearer box wins, which keeps ties with the earlier one.
        if (best.collider && !(tmin < bestT)) continue;
        bestT = tmin;
        best.collider = box;
        best.object = &box->Owner();
        best.distance = tmin;
        best.point = origin + d * tmin;
    }
    return best;
}

}  // namespace eng
