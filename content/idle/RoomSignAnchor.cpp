// RoomSignAnchor: the sign follows its point through the main camera.
#include "content/idle/RoomSignAnchor.h"

#include "content/idle/SignPlacement.h"

#include <cmath>

#include "engine/frame/Engine.h"
#include "engine/scene/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiRect.h"

namespace content {

void RoomSignAnchor::OnAfterFrame(float dt) {
    eng::CanvasGroup* group = Owner().GetComponent<eng::CanvasGroup>();
    eng::Camera* cam = eng::Camera::Main();
    bool seen = false;
    // The runner's flat camera sees the rooms edge-on from far away: only the idle view counts.
    if (cam && sign && Owner().Parent() && !cam->IsOrthographic()) {
        const eng::Vec3 world = Owner().Parent()->TransformPoint(localPoint);
        const eng::Vec3 screen = cam->WorldToScreenPoint(world);
        const eng::Vec2 size = cam->PixelSize();
        seen = screen.z > cam->nearClip && screen.x > -margin && screen.y > -margin && screen.x < size.x + margin &&
               screen.y < size.y + margin;
        if (seen) {
            phase_ = std::fmod(phase_ + dt * 4.0f, 6.2831853f);
            const float s = 1.0f + pulse * std::sin(phase_);
            sign->Owner().SetLocalScale(eng::Vec3(s, s, 1.0f));
            // Kept whole inside the safe area, below the top bar, at its largest pulse.
            const eng::Vec2 half = sign->ScreenRect().Size() * (0.5f * (1.0f + pulse) / s);
            sign->SetScreenPosition(KeepInside(eng::Vec2(screen.x, screen.y), half, SignRegionNow()));
        }
    }
    if (group) {
        group->alpha = seen ? 1.0f : 0.0f;
        group->blocksRaycasts = seen;
        group->interactable = seen;
    }
}

}  // namespace content
