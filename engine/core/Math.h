// The engine's math vocabulary: 2- and 3-vectors, quaternions and matrices (GLM underneath,
// named here so game code speaks of eng::Vec3 and never includes a library header itself).
#pragma once

#define GLM_FORCE_SILENT_WARNINGS
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtc/matrix_transform.hpp>

namespace eng {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

constexpr float Pi = 3.14159265358979323846f;
constexpr float Deg2Rad = Pi / 180.0f;
constexpr float Rad2Deg = 180.0f / Pi;

inline Quat IdentityQuat() { return Quat(1.0f, 0.0f, 0.0f, 0.0f); }
// Rotation from Euler angles in degrees, applied z, then x, then y (the usual scene-editor order).
Quat EulerDegrees(float x, float y, float z);
Vec3 ToEulerDegrees(const Quat& q);

}  // namespace eng
