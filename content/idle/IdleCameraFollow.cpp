// The idle camera's follow: it keeps its offset and looks at the point ahead of the character.
#include "content/idle/IdleCameraFollow.h"

#include "engine/tween/Smoothing.h"

namespace content {

eng::Vec3 IdleCameraFollow::Floor() const {
    const eng::Vec3 p = target ? target->Position() : Owner().Position() - offset;
    return eng::Vec3(p.x, 0.0f, p.z < minZ ? minZ : p.z);
}

void IdleCameraFollow::SnapToTarget() {
    if (!target) return;
    Owner().SetPosition(Floor() + offset);
    Owner().SetRotation(eng::LookRotation(lookAhead - offset));
    velocity_ = eng::Vec3(0.0f);
}

void IdleCameraFollow::OnAfterFrame(float dt) {
    if (!target) return;
    eng::SceneObject& self = Owner();
    self.SetPosition(eng::SmoothDamp(self.Position(), Floor() + offset, velocity_, smoothTime, dt));
    self.SetRotation(eng::LookRotation(lookAhead - offset));
}

}  // namespace content
