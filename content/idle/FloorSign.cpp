// Places a zone sign's children over the zone's projected floor point every frame.
#include "content/idle/FloorSign.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "content/idle/SignPlacement.h"

#include "engine/scene/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiRect.h"

namespace content {

namespace {

// The level's zone signs, in the order they started: a fixed room, so that placing them never
// allocates (the flat has four).
std::array<FloorSign*, 16> signs{};
std::size_t signCount = 0;

void Register(FloorSign* sign) {
    for (std::size_t i = 0; i < signCount; ++i)
        if (signs[i] == sign) return;
    if (signCount < signs.size()) signs[signCount++] = sign;
}

}  // namespace

FloorSign::~FloorSign() {
    for (std::size_t i = 0; i < signCount; ++i)
        if (signs[i] == this) {
            std::copy(signs.begin() + static_cast<std::ptrdiff_t>(i) + 1, signs.begin() + static_cast<std::ptrdiff_t>(signCount),
                      signs.begin() + static_cast<std::ptrdiff_t>(i));
            --signCount;
            break;
        }
}

void FloorSign::OnStart() {
    Register(this);
    canvas_ = Owner().GetComponent<eng::Canvas>();
    children_.clear();
    bool any = false;
    for (std::size_t i = 0; i < Owner().ChildCount(); ++i) {
        eng::SceneObject& child = Owner().Child(i);
        if (auto* rect = child.GetComponent<eng::UiRect>()) {
            children_.push_back({rect, rect->anchoredPosition});
            // The sign's main box: the children shown from the start (a hidden note appears only
            // while the character stands in the zone).
            if (!child.IsActiveSelf()) continue;
            const eng::Vec2 half = eng::Vec2(std::fabs(rect->size.x), std::fabs(rect->size.y)) * 0.5f;
            const eng::Vec2 lo = rect->anchoredPosition - half, hi = rect->anchoredPosition + half;
            extentMin_ = any ? eng::Vec2(std::min(extentMin_.x, lo.x), std::min(extentMin_.y, lo.y)) : lo;
            extentMax_ = any ? eng::Vec2(std::max(extentMax_.x, hi.x), std::max(extentMax_.y, hi.y)) : hi;
            any = true;
        }
    }
}

void FloorSign::OnAfterFrame(float) {
    if (!canvas_) return;
    eng::Camera* main = eng::Camera::Main();
    const bool drawn = camera && main == camera.Get();
    eng::Vec3 screen(0.0f);
    if (drawn) screen = camera->WorldToScreenPoint(Owner().Parent() ? Owner().Parent()->TransformPoint(floorOffset)
                                                                   : floorOffset);
    const bool visible = drawn && screen.z > 0.0f;
    if (canvas_->IsEnabled() != visible) canvas_->SetEnabled(visible);
    placed_ = visible;
    if (!visible) return;
    const float scale = canvas_->ScaleFactor() > 0.0f ? canvas_->ScaleFactor() : 1.0f;
    // The whole sign stays inside the signs' region: its box's middle is clamped, in pixels.
    const eng::Vec2 middle = (extentMin_ + extentMax_) * 0.5f * scale;
    const eng::Vec2 half = (extentMax_ - extentMin_) * 0.5f * scale;
    const eng::PixelRect region = SignRegionNow();
    eng::Vec2 center = KeepInside(eng::Vec2(screen.x, screen.y) + middle, half, region);
    // What shows now, the notes that come and go included ("NOT ENOUGH MONEY"), is what must
    // stand clear of the other signs: its box, in pixels, from the clamped box's middle.
    eng::Vec2 lo = extentMin_, hi = extentMax_;
    for (const Placed& p : children_)
        if (p.rect && p.rect->Owner().IsActiveSelf()) {
            const eng::Vec2 h = eng::Vec2(std::fabs(p.rect->size.x), std::fabs(p.rect->size.y)) * 0.5f;
            lo = eng::Vec2(std::min(lo.x, p.offset.x - h.x), std::min(lo.y, p.offset.y - h.y));
            hi = eng::Vec2(std::max(hi.x, p.offset.x + h.x), std::max(hi.y, p.offset.y + h.y));
        }
    const eng::Vec2 shownShift = (lo + hi) * 0.5f * scale - middle;
    const eng::Vec2 shownHalf = (hi - lo) * 0.5f * scale;
    // Clear of the signs placed before this one (those earlier in the list keep their places, so
    // nothing see-saws from frame to frame): along the axis that needs the smaller move, toward
    // the side that has room.
    for (std::size_t i = 0; i < signCount && signs[i] != this; ++i) {
        const FloorSign& other = *signs[i];
        if (!other.placed_) continue;
        const eng::Vec2 apart = shownHalf + other.placedHalf_ + eng::Vec2(4.0f);
        const eng::Vec2 d = center + shownShift - other.placedCenter_;
        const eng::Vec2 overlap = apart - eng::Vec2(std::fabs(d.x), std::fabs(d.y));
        if (overlap.x <= 0.0f || overlap.y <= 0.0f) continue;
        const int axis = overlap.x <= overlap.y ? 0 : 1;
        float side = d[axis] >= 0.0f ? 1.0f : -1.0f;
        const float room = side > 0.0f ? region.max[axis] - (other.placedCenter_[axis] + apart[axis] + shownHalf[axis])
                                       : (other.placedCenter_[axis] - apart[axis] - shownHalf[axis]) - region.min[axis];
        if (room < 0.0f) side = -side;   // no room on that side: the other way
        center[axis] = other.placedCenter_[axis] + side * apart[axis] - shownShift[axis];
        center = KeepInside(center, half, region);
    }
    placedCenter_ = center + shownShift;
    placedHalf_ = shownHalf;
    const eng::Vec2 at = (center - middle) / scale;
    for (const Placed& p : children_)
        if (p.rect) p.rect->anchoredPosition = at + p.offset;
}

}  // namespace content
