// The ball shelf: a low wooden shelf of bright balls in two rows, its "RafBallArea" pad in
// front where the character stands to take them, and the shelf's BallDistributorManager.
#pragma once

#include "engine/frame/Engine.h"

namespace eng {
class Camera;
}

namespace content {

// The shelf at a floor point of parent's space, facing -z (toward the camera), holding
// ballCount balls (at most the 10 its two rows hold), the upper row filled first.
eng::SceneObject& BuildBallShelf(eng::Engine& engine, eng::SceneObject& parent, eng::Vec3 at, int ballCount = 10);

// World diameter of a ball; the character's stack anchor is scaled so one stacked ball's gap is this.
constexpr float BallDiameter = 0.5f;

}  // namespace content
