// Camera projections and the screen/world conversions. The camera's axes are its object's
// right, up and forward; the view matrix maps them to GL's x, y and -z.
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>

#include "engine/frame/Engine.h"
#include "engine/render/RenderRegistry.h"

namespace eng {
namespace {
// Floor for sizes, clip distances and divisors, so the projections and conversions do not divide
// by zero.
constexpr float MinSize = 1e-6f;
}

Camera* Camera::Main() {
    auto& list = render_registry::List<Camera>();
    // Only enabled cameras are in the list; with several tagged ones, the earliest in list order
    // wins.
    for (Camera* c : list)
        if (c->Owner().CompareTag("MainCamera")) return c;
    return list.empty() ? nullptr : list.front();
}

Camera::~Camera() { render_registry::Remove(this); }

void Camera::OnEnable() { render_registry::Add(this); }
void Camera::OnDisable() { render_registry::Remove(this); }

Vec2 Camera::PixelSize() const {
    Engine* engine = Engine::CurrentOrNull();
    Vec2 size = engine ? engine->Input().screenSize : Vec2(1080.0f, 1920.0f);
    // At least one pixel each way, as Aspect() and the conversions divide by these.
    return glm::max(size, Vec2(1.0f));
}

float Camera::Aspect() const {
    Vec2 s = PixelSize();
    return s.x / s.y;
}

Vec3 Camera::ViewPosition() const {
    // The offset is turned by the object's rotation, so a shake follows the camera's own axes
    // whichever way it faces.
    return Owner().Position() + Owner().Rotation() * offsetPosition_;
}

Quat Camera::ViewRotation() const { return Owner().Rotation() * offsetRotation_; }

void Camera::SetPoseOffset(Vec3 localPosition, Quat localRotation) {
    offsetPosition_ = localPosition;
    offsetRotation_ = localRotation;
}

// Inverse of the camera's pose, built directly: the transposed rotation, then the position
// projected on each axis. glm indexes column first, so m[i][0] runs along the top row. For an
// unturned camera at (0, 0, -10), m[3][2] is -10 and the world origin lands at view z -10, in
// front for GL.
Mat4 Camera::ViewMatrix() const {
    Quat q = ViewRotation();
    Vec3 right = q * Vec3(1, 0, 0), up = q * Vec3(0, 1, 0), forward = q * Vec3(0, 0, 1);
    Vec3 p = ViewPosition();
    Mat4 m(1.0f);
    // Rows: right, up, -forward (GL looks along -z).
    for (int i = 0; i < 3; ++i) {
        m[i][0] = right[i];
        m[i][1] = up[i];
        m[i][2] = -forward[i];
    }
    m[3][0] = -glm::dot(right, p);
    m[3][1] = -glm::dot(up, p);
    m[3][2] = glm::dot(forward, p);
    return m;
}

Mat4 Camera::ProjectionMatrix() const { return ProjectionMatrix(Aspect()); }

Mat4 Camera::ProjectionMatrix(float aspect) const {
    aspect = std::max(aspect, MinSize);
    float n = std::max(nearClip, MinSize), f = std::max(farClip, n + MinSize);
    if (IsOrthographic()) {
        // Size 5 at aspect 0.5625 shows 5 units up and 2.8125 to the side of the centre.
        float h = std::max(orthographicSize, MinSize), w = h * aspect;
        return glm::ortho(-w, w, -h, h, n, f);
    }
    float fov = std::clamp(fieldOfView, 0.01f, 179.0f);
    return glm::perspective(fov * Deg2Rad, aspect, n, f);
}

// Maps pixels to -1..1 and scales by the view's half size at that depth. On a 1080 x 1920 screen
// with orthographic size 5, the top right corner is 2.8125 right and 5 up. In perspective the half
// size grows with z, so z = 0 gives the camera's own position for every pixel.
Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
    Vec2 size = PixelSize();
    float nx = screen.x / size.x * 2.0f - 1.0f, ny = screen.y / size.y * 2.0f - 1.0f;
    float halfH = IsOrthographic() ? orthographicSize
                                   : screen.z * std::tan(0.5f * std::clamp(fieldOfView, 0.01f, 179.0f) * Deg2Rad);
    float halfW = halfH * Aspect();
    Quat q = ViewRotation();
    return ViewPosition() + q * Vec3(nx * halfW, ny * halfH, screen.z);
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
    Vec2 size = PixelSize();
    // ViewRotation() and ViewPosition(), reading the object's rotation once.
    const Quat turn = Owner().Rotation();
    const Vec3 eye = Owner().Position() + turn * offsetPosition_;
    Vec3 local = glm::inverse(turn * offsetRotation_) * (world - eye);
    float halfH = IsOrthographic() ? orthographicSize
                                   : local.z * std::tan(0.5f * std::clamp(fieldOfView, 0.01f, 179.0f) * Deg2Rad);
    // A point level with the camera in perspective would divide by zero. The sign is kept: behind
    // the camera halfH is negative, so x and y come out mirrored and callers must look at z.
    if (std::abs(halfH) < MinSize) halfH = halfH < 0.0f ? -MinSize : MinSize;
    float halfW = halfH * (size.x / size.y);   // Aspect()
    float nx = local.x / halfW, ny = local.y / halfH;
    return Vec3((nx + 1.0f) * 0.5f * size.x, (ny + 1.0f) * 0.5f * size.y, local.z);
}

}  // namespace eng
