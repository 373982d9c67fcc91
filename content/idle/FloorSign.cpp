// Places a zone sign's children over the zone's projected floor point every frame.
#include "content/idle/FloorSign.h"

#include <algorithm>
#include <cmath>

#include "content/idle/SignPlacement.h"

#include "engine/scene/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiRect.h"

namespace content {

void FloorSign::OnStart() {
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
    if (!visible) return;
    const float scale = canvas_->ScaleFactor() > 0.0f ? canvas_->ScaleFactor() : 1.0f;
    // The whole sign stays inside the signs' region: its box's middle is clamped, in pixels.
    const eng::Vec2 middle = (extentMin_ + extentMax_) * 0.5f * scale;
    const eng::Vec2 kept = KeepInside(eng::Vec2(screen.x, screen.y) + middle, (extentMax_ - extentMin_) * 0.5f * scale,
                                      SignRegionNow()) - middle;
    const eng::Vec2 at = kept / scale;
    for (const Placed& p : children_)
        if (p.rect) p.rect->anchoredPosition = at + p.offset;
}

}  // namespace content
