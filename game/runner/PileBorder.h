// The pile's bound, shared by both kinds of cut piece: the pile holds at most 89 pieces for
// good; the 90th entry and every later one turns into a trigger 3 s after it starts and falls
// through the floor.
#pragma once

#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/routines/Routine.h"

namespace eng {
class BoxCollider;
}

namespace game {

class GManager;

namespace PileBorder {

constexpr std::size_t Bound = 90;        // entries from this count on drop out
constexpr float DropOutDelay = 3.0f;     // seconds after the piece starts

// Appends piece to the pile; a piece that makes the pile Bound or longer drops out later.
eng::Routine Join(GManager& gManager, eng::SceneObject& piece, eng::Ref<eng::BoxCollider> collider);

}  // namespace PileBorder
}  // namespace game
