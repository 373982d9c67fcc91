// Frame-by-frame smoothing: critically damped following (turning and moving at a bounded speed
// are core math, engine/core/Math.h).
#pragma once

#include <limits>

#include "engine/core/Math.h"

namespace eng {

constexpr float Unbounded = std::numeric_limits<float>::infinity();

// Moves current towards target like a critically damped spring that takes about smoothTime
// seconds; velocity is the caller's state between frames; speed is capped at maxSpeed.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt,
                 float maxSpeed = Unbounded);
Vec3 SmoothDamp(Vec3 current, Vec3 target, Vec3& velocity, float smoothTime, float dt,
                float maxSpeed = Unbounded);

}  // namespace eng
