// SignHint: the hint follows its sign's rectangle.
#include "content/idle/SignHint.h"

#include <cmath>

#include "engine/scene/SceneObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiRect.h"

namespace content {

// Centres the hint on its sign's screen rectangle and pulses its scale each frame, or makes the
// hint's group transparent once the sign is gone, inactive or faded out.
void SignHint::OnAfterFrame(float dt) {
    eng::CanvasGroup* group = Owner().GetComponent<eng::CanvasGroup>();
    const eng::UiRect* target = sign.Get();
    const eng::CanvasGroup* targetGroup = signGroup.Get();
    const bool shown = target && hint && target->Owner().IsActiveInHierarchy() &&
                       (!targetGroup || targetGroup->alpha > 0.0f);
    if (shown) {
        hint->SetScreenPosition(target->ScreenRect().Center());
        // Wrapped at a full turn so the phase stays small and the sine precise; it stands still
        // while hidden.
        phase_ = std::fmod(phase_ + dt * 5.0f, 6.2831853f);
        const float s = 1.0f + nudge * std::sin(phase_);
        hint->Owner().SetLocalScale(eng::Vec3(s, s, 1.0f));
    }
    if (group) group->alpha = shown ? 1.0f : 0.0f;
}

}  // namespace content
