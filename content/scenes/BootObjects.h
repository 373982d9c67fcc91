// Objects the scene at build index 0 makes once and keeps for the whole app.
#pragma once

#include "engine/frame/Engine.h"

namespace content {

// Makes the haptic dispatcher ("HapticManager"); it keeps itself across scene loads.
eng::SceneObject& BuildBootObjects(eng::Engine& engine);

}  // namespace content
