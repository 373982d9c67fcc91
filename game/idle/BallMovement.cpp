// The stacked ball's critically damped follow of the anchor, on the floor plane only.
#include "game/idle/BallMovement.h"

#include "engine/core/Time.h"
#include "engine/tween/Smoothing.h"

namespace game {

void BallMovement::OnFrame(float dt) {
    if (!followedCube) return;
    eng::SceneObject& self = Owner();
    const eng::Vec3 p = self.Position();
    const eng::Vec3 anchor = followedCube->Position();
    const float smoothTime = eng::Time::FixedStep * static_cast<float>(index * 3);
    self.SetPosition(eng::SmoothDamp(p, eng::Vec3(anchor.x, p.y, anchor.z), velocity, smoothTime, dt));
}

}  // namespace game
