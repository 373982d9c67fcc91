// The knife's turn from the first touch's vertical movement.
#include "game/runner/Knife.h"

#include "engine/frame/Engine.h"
#include "engine/scene/SceneObject.h"

namespace game {

void Knife::Rotate() {
    const eng::InputState& input = GetEngine().Input();
    if (input.touchCount < 1) return;
    const eng::Touch& touch = input.GetTouch(0);
    if (touch.phase != eng::TouchPhase::Moved) return;
    // At the default speed, a delta of 10 pixels gives -50 degrees.
    const float degrees = -touch.deltaPosition.y * RotationSpeed;
    eng::SceneObject& self = Owner();
    // The new turn multiplies on the right, so it is about the knife's own Y axis, however the
    // knife is already tilted.
    self.SetLocalRotation(self.LocalRotation() * eng::AngleAxis(degrees * eng::Deg2Rad, eng::Vec3(0, 1, 0)));
}

}  // namespace game
