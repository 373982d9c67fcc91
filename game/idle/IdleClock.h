// The game clock as the idle world's pacing reads it: inside a physics step (trigger contacts)
// the step's own time, elsewhere the frame's. Seconds since the game started.
#pragma once

#include "engine/frame/Engine.h"

namespace game {

inline double IdleClock(const eng::Engine& engine) {
    const eng::Time& t = const_cast<eng::Engine&>(engine).Time();
    return t.inPhysicsStep ? t.fixedTime : t.time;
}

}  // namespace game
