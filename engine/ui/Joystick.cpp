// The floating joystick: where the finger went down, how far it has pulled, and the two axes.
#include "engine/ui/Joystick.h"

#include <cmath>

#include "engine/frame/Engine.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/UiRect.h"

namespace eng {

namespace {
constexpr float SnapCosine = 0.38268343f;   // cos(67.5 degrees)
constexpr float FallbackRadius = 100.0f;    // screen pixels, without a background
}  // namespace

void Joystick::OnCreate() {
    if (Owner().CompareTag("Untagged")) Owner().SetTag(Tag);
}

void Joystick::OnEnable() {
    touchId_ = -1;
    raw_ = Vec2(0.0f);
    ShowVisuals(!hideWhenReleased);
}

// The references are usually set after the component is added, so hide the visuals again here.
void Joystick::OnStart() { ShowVisuals(IsHeld() || !hideWhenReleased); }

void Joystick::OnDisable() { Release(); }

Joystick* Joystick::Find(const Engine& engine) {
    if (SceneObject* o = engine.FindWithTag(Tag))
        if (Joystick* j = o->GetComponent<Joystick>()) return j;
    return engine.FindFirstObjectOfType<Joystick>();
}

float Joystick::Horizontal() const { return Axis(0, snapHorizontal); }
float Joystick::Vertical() const { return Axis(1, snapVertical); }

float Joystick::Axis(int axis, bool snap) const {
    const float magnitude = glm::length(raw_);
    if (magnitude <= 0.0f || magnitude < deadZone) return 0.0f;
    const float value = raw_[axis];
    if (!snap) return value;
    const float cosine = value / magnitude;
    return cosine >= SnapCosine ? 1.0f : (cosine <= -SnapCosine ? -1.0f : 0.0f);
}

float Joystick::RadiusPixels() const {
    float radius = FallbackRadius;
    if (background) radius = background->ScreenRect().Width() * 0.5f;
    if (radius < 1.0f) radius = FallbackRadius;
    return radius * (handleRange > 0.0f ? handleRange : 1.0f);
}

void Joystick::Press(int32_t touchId, Vec2 screenPoint) {
    touchId_ = touchId;
    originScreen_ = screenPoint;
    raw_ = Vec2(0.0f);
    if (background) background->SetScreenPosition(screenPoint);
    if (handle) handle->SetScreenPosition(screenPoint);
    ShowVisuals(true);
}

void Joystick::Drag(Vec2 screenPoint) {
    if (touchId_ < 0) return;
    const float radius = RadiusPixels();
    raw_ = (screenPoint - originScreen_) / radius;
    const float length = glm::length(raw_);
    if (length > 1.0f) raw_ /= length;
    if (handle) handle->SetScreenPosition(originScreen_ + raw_ * radius);
}

void Joystick::Release() {
    touchId_ = -1;
    raw_ = Vec2(0.0f);
    if (handle && background) handle->SetScreenPosition(background->ScreenRect().Center());
    ShowVisuals(!hideWhenReleased);
}

void Joystick::ShowVisuals(bool shown) {
    // Never hide the joystick's own object (or what holds it): it would stop taking touches.
    auto hide = [&](UiRect* rect) {
        if (!rect) return;
        for (const SceneObject* o = &Owner(); o; o = o->Parent())
            if (o == &rect->Owner()) return;
        rect->Owner().SetActive(shown);
    };
    hide(background.Get());
    if (handle && (!background || handle->Owner().Parent() != &background->Owner())) hide(handle.Get());
}

}  // namespace eng
