// Smoothing and rotation helpers.
#include "engine/tween/Smoothing.h"

#include <algorithm>
#include <cmath>

namespace eng {

// Moves numbers, vectors and rotations a step nearer a target. SmoothDamp carries its motion in
// the caller's velocity, which has to come back for the next step, while MoveTowards and
// RotateTowards keep no state and stop at the target. The Vec3 SmoothDamp repeats the float one's
// steps, so change the two together.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt, float maxSpeed) {
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * dt;
    // Approximates e^-x without an exponential call: x = 1 gives 1 / 2.715 = 0.368.
    float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float original = target;
    // Limits speed by shortening the distance left: with maxSpeed 2 and smoothTime 1, a target 10
    // away is treated as 2 away.
    float maxChange = maxSpeed * smoothTime;
    change = std::clamp(change, -maxChange, maxChange);
    target = current - change;
    float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * exp;
    float output = target + (change + temp) * exp;
    // Never overshoot the target.
    if ((original - current > 0.0f) == (output > original)) {
        output = original;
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
    // Scaling the whole vector keeps the direction of travel.
    if (length > maxChange && length > 0.0f) change *= maxChange / length;
    target = current - change;
    Vec3 temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * exp;
    Vec3 output = target + (change + temp) * exp;
    // A positive dot product means output lies past the real target on the way there.
    if (glm::dot(original - current, output - original) > 0.0f) {
        output = original;
        velocity = Vec3(0.0f);
    }
    return output;
}

Quat LookRotation(Vec3 forward, Vec3 up) {
    if (glm::dot(forward, forward) < 1e-12f) return IdentityQuat();
    Vec3 f = glm::normalize(forward);
    Vec3 r = glm::cross(up, f);
    if (glm::dot(r, r) < 1e-12f) r = glm::cross(Vec3(1, 0, 0), f);   // up parallel to forward
    // Reached when forward also lies along x, where the first fallback gives zero too.
    if (glm::dot(r, r) < 1e-12f) r = glm::cross(Vec3(0, 0, 1), f);
    r = glm::normalize(r);
    Vec3 u = glm::cross(f, r);
    glm::mat3 m(r, u, f);   // columns: right, up, forward
    return glm::normalize(glm::quat_cast(m));
}

Quat Slerp(Quat from, Quat to, float t) { return glm::slerp(from, to, std::clamp(t, 0.0f, 1.0f)); }

float AngleDegrees(Quat a, Quat b) {
    // q and -q are the same rotation, hence the absolute value; the cap keeps rounding from taking
    // acos out of its domain.
    float d = std::min(std::fabs(glm::dot(a, b)), 1.0f);
    // Angles below about 0.16 degrees count as 0, and RotateTowards then returns its goal
    // outright.
    return d > 1.0f - 1e-6f ? 0.0f : 2.0f * std::acos(d) * Rad2Deg;
}

Quat RotateTowards(Quat from, Quat to, float maxDegrees) {
    float angle = AngleDegrees(from, to);
    if (angle <= 0.0f) return to;
    return glm::slerp(from, to, std::min(1.0f, maxDegrees / angle));
}

Vec3 MoveTowards(Vec3 current, Vec3 target, float maxDistance) {
    Vec3 d = target - current;
    float length = glm::length(d);
    // The second test keeps a zero length out of the division when maxDistance is negative.
    if (length <= maxDistance || length == 0.0f) return target;
    return current + d / length * maxDistance;
}

float MoveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}

}  // namespace eng
