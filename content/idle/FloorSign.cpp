// Places a zone sign's children over the zone's projected floor point every frame.
#include "content/idle/FloorSign.h"

#include "engine/scene/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiRect.h"

namespace content {

// Records the position of each direct child that has a rect as an offset at start, then after
// every frame rewrites it as projected floor point plus offset, so movement never accumulates.
// Children added later are not followed.
void FloorSign::OnStart() {
    canvas_ = Owner().GetComponent<eng::Canvas>();
    children_.clear();
    for (std::size_t i = 0; i < Owner().ChildCount(); ++i) {
        eng::SceneObject& child = Owner().Child(i);
        if (auto* rect = child.GetComponent<eng::UiRect>()) children_.push_back({rect, rect->anchoredPosition});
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
    const float scale = canvas_->ScaleFactor();
    // Screen pixels become canvas units here: at a scale factor of 2, x 600 gives 300. A zero or
    // negative factor counts as 1, which avoids dividing by zero.
    const eng::Vec2 at = eng::Vec2(screen.x, screen.y) / (scale > 0.0f ? scale : 1.0f);
    for (const Placed& p : children_)
        if (p.rect) p.rect->anchoredPosition = at + p.offset;
}

}  // namespace content
