// What a platform of the platform stack is made of, shared by the demo's lead and its loose
// platforms: a kinematic body with a trigger box, a parent constraint that drives y and z (x is
// the sideways follow's), and the platform's manager.
#pragma once

#include "engine/frame/Engine.h"

namespace content {

// The trigger box of a platform, in world units; it stands on the platform's origin.
constexpr eng::Vec3 StackPlatformBox{0.9f, 0.4f, 0.9f};

// Adds the stack's parts to o (the constraint starts disabled; the pickup enables it).
void AddStackPlatformParts(eng::SceneObject& o);

}  // namespace content
