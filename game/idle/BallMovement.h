// A stacked ball that follows the character's stack anchor across the floor, keeping its own
// height; upper balls lag more, so the stack sways behind a walking character.
#pragma once

#include <cstdint>

#include "engine/scene/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/scene/SceneObject.h"

namespace game {

class BallMovement : public eng::Cloneable<BallMovement> {
public:
    int32_t index = 1;                        // place in the stack, 1 for the bottom ball
    eng::Ref<eng::SceneObject> followedCube;  // the stack anchor ("MoneyStackPoint")
    eng::Vec3 velocity{0.0f};                 // smoothing state

protected:
    void OnFrame(float dt) override;
};

}  // namespace game
