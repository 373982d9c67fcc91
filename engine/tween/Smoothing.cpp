// Critically damped smoothing.
#include "engine/tween/Smoothing.h"

#include <algorithm>
#include <cmath>

namespace eng {

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt, float maxSpeed) {
    // The floor keeps omega finite when smoothTime is zero or negative.
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * dt;
    // Approximates e^-x without calling std::exp: smoothTime 0.5 and dt 0.1 give x = 0.4 and about
    // 0.670.
    float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float original = target;
    float maxChange = maxSpeed * smoothTime;
    change = std::clamp(change, -maxChange, maxChange);
    // The spring pulls towards this nearer point when the distance was clamped; original keeps the
    // real target for the overshoot test.
    target = current - change;
    float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * exp;
    float output = target + (change + temp) * exp;
    // Never overshoot the target.
    if ((original - current > 0.0f) == (output > original)) {
        output = original;
        // Output now equals original, so velocity becomes zero; the dt test avoids 0 / 0.
        velocity = dt > 0.0f ? (output - original) / dt : 0.0f;
    }
    return output;
}

Vec3 SmoothDamp(Vec3 current, Vec3 target, Vec3& velocity, float smoothTime, float dt, float maxSpeed) {
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * dt;
    float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    Vec3 change = current - target;
    Vec3 original = target;
    float maxChange = maxSpeed * smoothTime;
    float length = glm::length(change);
    // Scaling the whole vector keeps its direction, which clamping each axis would bend.
    if (length > maxChange && length > 0.0f) change *= maxChange / length;
    target = current - change;
    Vec3 temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * exp;
    Vec3 output = target + (change + temp) * exp;
    // Positive once output lies beyond the target as seen from current; purely sideways drift
    // gives zero and is kept.
    if (glm::dot(original - current, output - original) > 0.0f) {
        output = original;
        velocity = Vec3(0.0f);
    }
    return output;
}

}  // namespace eng
