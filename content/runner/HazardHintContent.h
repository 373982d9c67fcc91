// The hazards' one-time hint, made in code: a white backplate under the top bar with a row for
// the tax note and one for the bomb, each saying what it takes.
#pragma once

#include "engine/frame/Engine.h"

namespace game {
class HazardHint;
}

namespace content {

// A canvas of its own over the runner's interface and under the offer; it takes no touches.
game::HazardHint& BuildHazardHint(eng::Engine& engine);

}  // namespace content
