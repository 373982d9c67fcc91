// Euler-angle conversions.
#include "engine/core/Math.h"

namespace eng {

// Converts Euler angles in degrees to a quaternion and back.
Quat EulerDegrees(float x, float y, float z) {
    Quat qx = glm::angleAxis(x * Deg2Rad, Vec3(1, 0, 0));
    Quat qy = glm::angleAxis(y * Deg2Rad, Vec3(0, 1, 0));
    Quat qz = glm::angleAxis(z * Deg2Rad, Vec3(0, 0, 1));
    return qy * qx * qz;
}

Vec3 ToEulerDegrees(const Quat& q) {
    // Inverse of EulerDegrees (y * x * z order).
    glm::mat3 m = glm::mat3_cast(q);
    float sx = -m[2][1];
    sx = sx > 1.0f ? 1.0f : (sx < -1.0f ? -1.0f : sx);
    float x = std::asin(sx);
    float y, z;
    if (std::abs(sx) < 0.9999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // With x near 90 degrees, y and z turn about one axis, so z becomes 0 and y takes both:
        // (90, 50, 20) comes back as (90, 30, 0).
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.0f;
    }
    return Vec3(x, y, z) * Rad2Deg;
}

}  // namespace eng
