// A camera: orthographic or perspective projection, switchable at run time, clear colour or
// vertical gradient, and the conversions between screen pixels and the world.
//
// Conventions: the camera looks along its object's forward (+z), up is its object's up.
// Screen points are pixels with the origin at the bottom left, y up; a screen point's z is
// the distance from the camera along its forward, in world units. Screen size is the
// engine's input screen size (the window's framebuffer, or the headless size).
#pragma once

#include "engine/scene/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Color.h"

namespace eng {

enum class Projection : uint8_t { Perspective, Orthographic };
enum class ClearMode : uint8_t { SolidColor, VerticalGradient };

class Camera : public Cloneable<Camera> {
public:
    ~Camera() override;   // leaves the renderer's lists even when destroyed without being disabled
    Projection projection = Projection::Perspective;
    float orthographicSize = 5.0f;     // half the view's height in world units (orthographic)
    float fieldOfView = 60.0f;         // vertical, degrees (perspective)
    float nearClip = 0.3f;             // world units
    float farClip = 1000.0f;
    ClearMode clearMode = ClearMode::SolidColor;
    Color background = Color::Hex(0x8FD3FF);
    Color gradientTop = Color::Hex(0x8FD3FF);      // VerticalGradient: colour at the top edge
    Color gradientBottom = Color::Hex(0xE8F7FF);   // and at the bottom edge

    bool IsOrthographic() const { return projection == Projection::Orthographic; }
    void SetOrthographic(bool ortho) { projection = ortho ? Projection::Orthographic : Projection::Perspective; }

    // The camera that draws the frame: the first live camera on an object tagged "MainCamera",
    // else the first live camera; nullptr when there is none.
    static Camera* Main();

    // Screen point (pixels, z = distance along forward) to a world point.
    Vec3 ScreenToWorldPoint(Vec3 screen) const;
    // World point to a screen point (pixels, z = distance along forward; negative behind).
    Vec3 WorldToScreenPoint(Vec3 world) const;

    Vec2 PixelSize() const;            // screen width and height in pixels
    float Aspect() const;              // width / height
    // Where the camera draws from this frame: the object's pose plus the rig's shake.
    Vec3 ViewPosition() const;
    Quat ViewRotation() const;
    // World to view (GL convention: view looks along -z) and view to clip matrices.
    Mat4 ViewMatrix() const;
    Mat4 ProjectionMatrix() const;
    // The same for a given width / height (the renderer passes its framebuffer's).
    Mat4 ProjectionMatrix(float aspect) const;

    // A pose offset added to the object's pose while drawing and converting (the rig's noise).
    // Position in the camera's own axes (world units), rotation applied after the object's.
    void SetPoseOffset(Vec3 localPosition, Quat localRotation);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Vec3 offsetPosition_{0.0f};
    Quat offsetRotation_{1.0f, 0.0f, 0.0f, 0.0f};
};

}  // namespace eng
