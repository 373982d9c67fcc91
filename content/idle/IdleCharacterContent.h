// The idle character "Player": a capsule mover whose pivot stands 3.2 above the floor (the
// height the joystick control keeps), a friendly body of primitives with "Walk" and "Idle"
// animations, the stack anchor "MoneyStackPoint" above its back and "FULL" over its head.
#pragma once

#include "engine/frame/Engine.h"

namespace eng {
class Camera;
}
namespace game {
class IdleCharacter;
}

namespace content {

// The paying effect's template: 8 notes burst up from "PathInstantiatePoint".
eng::SceneObject& BuildPayingEffect(eng::Engine& engine);

// The character at a floor point of parent's space, facing +z; idleCamera is what its label follows.
game::IdleCharacter& BuildIdleCharacter(eng::Engine& engine, eng::SceneObject& parent, eng::Vec3 floorPoint,
                                        eng::Camera& idleCamera);

}  // namespace content
