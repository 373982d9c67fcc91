// Money pick-ups of the idle world: a small bundle of notes that bobs and turns on the floor,
// tagged "Money", with a trigger volume the character walks into.
#pragma once

#include "engine/frame/Engine.h"

namespace content {

// A pick-up named name at a floor point of parent's space.
eng::SceneObject& BuildMoneyPickUp(eng::Engine& engine, eng::SceneObject& parent, const char* name, eng::Vec3 at);

}  // namespace content
