// Laying and expiring trail points: a point is laid each time the object has moved
// minVertexDistance from the last one; the renderer joins the newest to the object itself.
#include "engine/render/Trail.h"

#include <algorithm>

#include "engine/frame/Engine.h"
#include "engine/render/RenderRegistry.h"

namespace eng {

float Trail::AgeFraction(int i, double now) const {
    if (time <= 0.0f) return 1.0f;
    return std::clamp(static_cast<float>((now - PointAt(i).born) / time), 0.0f, 1.0f);
}

void Trail::Advance(double now) {
    // Drop the oldest points whose life is over.
    while (count_ > 0 && now - PointAt(0).born >= static_cast<double>(time)) --count_;
    if (!emitting) return;
    Vec3 p = Owner().Position();
    if (count_ > 0 && glm::length(p - points_[static_cast<std::size_t>(head_)].position) < minVertexDistance) return;
    head_ = (head_ + 1) % MaxPoints;
    points_[static_cast<std::size_t>(head_)] = {p, now};
    count_ = std::min(count_ + 1, MaxPoints);
}

void Trail::OnAfterFrame(float) { Advance(GetEngine().Time().time); }
Trail::~Trail() { render_registry::Remove(this); }

void Trail::OnEnable() { render_registry::Add(this); }
void Trail::OnDisable() { render_registry::Remove(this); }

}  // namespace eng
