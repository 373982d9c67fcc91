// Euler-angle conversions, look rotation, spherical interpolation and bounded steps.
#include "engine/core/Math.h"

#include <algorithm>
#include <cmath>

namespace eng {

Quat EulerDegrees(float x, float y, float z) {
    Quat qx = glm::angleAxis(x * Deg2Rad, Vec3(1, 0, 0));
    Quat qy = glm::angleAxis(y * Deg2Rad, Vec3(0, 1, 0));
    Quat qz = glm::angleAxis(z * Deg2Rad, Vec3(0, 0, 1));
    return qy * qx * qz;
}

Vec3 ToEulerDegrees(const Quat& q) {
    // Inverse of EulerDegrees (y * x * z order).
    glm::mat3 m = glm::mat3_cast(q);
    // GLM indexes by column, then row. For the y * x * z order this entry is minus the sine of x.
    // Rounding can push it just past 1, where asin would give NaN, hence the clamp.
    float sx = -m[2][1];
    sx = sx > 1.0f ? 1.0f : (sx < -1.0f ? -1.0f : sx);
    float x = std::asin(sx);
    float y, z;
    // Near x = ±90 degrees the y and z turns share one axis and cannot be told apart. Past a sine
    // of 0.9999, about 89.2 degrees, the whole turn goes into y and z is 0.
    if (std::abs(sx) < 0.9999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.0f;
    }
    return Vec3(x, y, z) * Rad2Deg;
}

Quat LookRotation(Vec3 forward, Vec3 up) {
    if (glm::dot(forward, forward) < 1e-12f) return IdentityQuat();
    Vec3 f = glm::normalize(forward);
    Vec3 r = glm::cross(up, f);
    if (glm::dot(r, r) < 1e-12f) r = glm::cross(Vec3(1, 0, 0), f);   // up parallel to forward
    if (glm::dot(r, r) < 1e-12f) r = glm::cross(Vec3(0, 0, 1), f);
    r = glm::normalize(r);
    Vec3 u = glm::cross(f, r);
    glm::mat3 m(r, u, f);   // columns: right, up, forward
    return glm::normalize(glm::quat_cast(m));
}

Quat Slerp(Quat from, Quat to, float t) { return glm::slerp(from, to, std::clamp(t, 0.0f, 1.0f)); }

float AngleDegrees(Quat a, Quat b) {
    // q and -q are the same rotation, so the sign is dropped.
    float d = std::min(std::fabs(glm::dot(a, b)), 1.0f);
    // Dots within 1e-6 of 1, angles below about 0.16 degrees, read as 0, which makes RotateTowards
    // return its target.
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
    if (length <= maxDistance || length == 0.0f) return target;
    return current + d / length * maxDistance;
}

float MoveTowards(float current, float target, float maxDelta) {
    // Close enough lands exactly on the target: 9 towards 10 by 2 gives 10, not 11.
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}

}  // namespace eng
