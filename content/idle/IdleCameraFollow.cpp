// The idle camera's follow: it keeps its offset and looks at the point ahead of the character;
// the offset is framed for the screen's shape once the view is a perspective one.
#include "content/idle/IdleCameraFollow.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/frame/Engine.h"
#include "engine/render/Camera.h"
#include "engine/tween/Smoothing.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiRect.h"

namespace content {

eng::Vec3 IdleCameraFollow::Floor() const {
    const eng::Vec3 p = target ? target->Position() : Owner().Position() - CurrentOffset();
    return eng::Vec3(p.x, 0.0f, p.z < minZ ? minZ : p.z);
}

void IdleCameraFollow::SnapToTarget() {
    if (!target) return;
    FitToScreen();
    Owner().SetPosition(Floor() + CurrentOffset());
    Owner().SetRotation(eng::LookRotation(lookAhead - offset));
    velocity_ = eng::Vec3(0.0f);
}

void IdleCameraFollow::FitToScreen() {
    const eng::Camera* camera = Owner().GetComponent<eng::Camera>();
    if (!camera || camera->IsOrthographic() || framed.empty()) return;
    const eng::InputState& input = GetEngine().Input();
    const eng::Vec2 screen = input.screenSize;
    const eng::ScreenInsets& insets = input.safeInsets;
    if (fitted_ && screen == fittedScreen_ && insets.left == fittedInsets_.left && insets.top == fittedInsets_.top &&
        insets.right == fittedInsets_.right && insets.bottom == fittedInsets_.bottom)
        return;
    if (screen.x <= 0.0f || screen.y <= 0.0f) return;
    if (!haveFramedFloor_) {
        framedFloor_ = Floor();
        haveFramedFloor_ = true;
    }
    // The region: the safe area less the top bar, in NDC; margins scale as the signs' canvases do.
    const eng::Vec2 reference(1080.0f, 1920.0f);
    const float expandScale = eng::Canvas::ExpandScaleFor(screen, reference);
    const float signScale = std::max(expandScale, eng::Canvas::ScaleFor(screen, reference, 0.5f));
    eng::PixelRect safe = eng::UiLayout::SafeRect(screen, insets);
    safe.max.y = std::max(safe.min.y + 1.0f, safe.max.y - topBand * expandScale);
    ViewRegion region;
    region.min = safe.min / screen * 2.0f - eng::Vec2(1.0f);
    region.max = safe.max / screen * 2.0f - eng::Vec2(1.0f);
    // The points' room was made with the follow (OnStart): a fit in play allocates nothing.
    points_.clear();
    for (const Framed& f : framed) points_.push_back({f.world, f.margin * signScale * 2.0f / screen});

    const eng::Quat turn = eng::LookRotation(lookAhead - offset);
    ViewBasis basis{turn * eng::Vec3(1.0f, 0.0f, 0.0f), turn * eng::Vec3(0.0f, 1.0f, 0.0f),
                    turn * eng::Vec3(0.0f, 0.0f, 1.0f)};
    const eng::Vec3 watched = framedFloor_ + lookAhead;
    const float tanHalf = std::tan(camera->fieldOfView * 0.5f * 3.14159265f / 180.0f);
    const float nearest = eng::Length(lookAhead - offset);
    const ViewFit fit = FitView(points_, basis, watched, tanHalf, screen.x / screen.y, region, nearest);
    fittedOffset_ = lookAhead - basis.forward * fit.distance + basis.up * fit.lift;
    if (!fit.fits) eng::Log::Line("idle camera: the screen is too small to frame every sign with its margin");
    fitted_ = true;
    fittedScreen_ = screen;
    fittedInsets_ = insets;
}

void IdleCameraFollow::OnAfterFrame(float dt) {
    if (!target) return;
    FitToScreen();
    eng::SceneObject& self = Owner();
    self.SetPosition(eng::SmoothDamp(self.Position(), Floor() + CurrentOffset(), velocity_, smoothTime, dt));
    self.SetRotation(eng::LookRotation(lookAhead - offset));
}

}  // namespace content
