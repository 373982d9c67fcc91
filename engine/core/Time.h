// The engine's clocks, as components read them.
#pragma once

#include <cstdint>

namespace eng {

struct Time {
    static constexpr float FixedStep = 0.02f;   // seconds per physics step
    float deltaTime = 0.0f;       // this frame's length; FixedStep inside physics steps
    float frameDelta = 0.0f;      // this frame's length, always
    double time = 0.0;            // game clock at the start of this frame, seconds
    double fixedTime = 0.0;       // game clock of the physics step being run
    uint64_t frameCount = 0;
    bool inPhysicsStep = false;
};

}  // namespace eng
