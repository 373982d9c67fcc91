// The engine's math vocabulary: 2- and 3-vectors, quaternions and matrices and the functions
// on them (GLM underneath, named here so game code speaks of eng::Vec3 and eng::Dot and never
// names the library or includes its headers itself).
#pragma once

#include "engine/core/detail/MathLibrary.h"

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
// The vector and rotation functions game code uses, so that it never names the library.
inline float Dot(Vec2 a, Vec2 b) { return glm::dot(a, b); }
inline float Dot(Vec3 a, Vec3 b) { return glm::dot(a, b); }
inline float Length(Vec2 v) { return glm::length(v); }
inline float Length(Vec3 v) { return glm::length(v); }
inline float Distance(Vec2 a, Vec2 b) { return glm::distance(a, b); }
inline float Distance(Vec3 a, Vec3 b) { return glm::distance(a, b); }
// Unit vector along v; v must not be zero.
inline Vec2 Normalize(Vec2 v) { return glm::normalize(v); }
inline Vec3 Normalize(Vec3 v) { return glm::normalize(v); }
inline Quat Normalize(Quat q) { return glm::normalize(q); }
// a at t = 0, b at t = 1, straight between.
// std::lround of a float without the library call: x plus or minus a half is exact in double,
// and the cast cuts toward zero, so halves go away from zero as there.
inline int RoundToInt(float x) {
    const double d = x;
    return static_cast<int>(d < 0.0 ? d - 0.5 : d + 0.5);
}

inline Vec2 Lerp(Vec2 a, Vec2 b, float t) { return glm::mix(a, b, t); }
inline Vec3 Lerp(Vec3 a, Vec3 b, float t) { return glm::mix(a, b, t); }
// A turn of radians about a unit axis.
inline Quat AngleAxis(float radians, Vec3 axis) { return glm::angleAxis(radians, axis); }
// The rotation that takes the x, y and z axes to the given orthonormal columns.
inline Quat RotationFromAxes(Vec3 x, Vec3 y, Vec3 z) { return glm::quat_cast(glm::mat3(x, y, z)); }
// Matrices that move by offset, and turn by q.
inline Mat4 TranslationMatrix(Vec3 offset) { return glm::translate(Mat4(1.0f), offset); }
inline Mat4 RotationMatrix(Quat q) { return glm::mat4_cast(q); }

// Rotation from Euler angles in degrees, applied z, then x, then y (the usual scene-editor order).
Quat EulerDegrees(float x, float y, float z);
Vec3 ToEulerDegrees(const Quat& q);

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
