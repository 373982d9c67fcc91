// Frame-by-frame smoothing and rotation helpers: critically damped following, look rotation,
// spherical interpolation and turning at a bounded speed.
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

// The rotation whose forward (+z) looks along forward with up as close to up as possible;
// identity for a zero forward.
Quat LookRotation(Vec3 forward, Vec3 up = Vec3(0, 1, 0));
// Spherical interpolation, t clamped to [0, 1].
Quat Slerp(Quat from, Quat to, float t);
// Turns from towards to by at most maxDegrees.
Quat RotateTowards(Quat from, Quat to, float maxDegrees);
float AngleDegrees(Quat a, Quat b);
Vec3 MoveTowards(Vec3 current, Vec3 target, float maxDistance);
float MoveTowards(float current, float target, float maxDelta);

}  // namespace eng
