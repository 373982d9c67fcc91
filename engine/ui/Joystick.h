// The on-screen joystick: a floating touch stick. A finger that goes down inside the
// joystick's rectangle (its touch area; no image needed) brings the background up where it
// landed and the handle follows the finger within the background's radius. It gives two axes
// in -1..1; inside the dead zone both read 0. An axis with snapping reads -1, 0 or 1: 1 while
// the stick points within 67.5 degrees of that axis's positive side, so snapping both axes
// gives eight directions. Content finds it by its tag, Joystick::Tag.
#pragma once

#include <cstdint>

#include "engine/scene/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace eng {

class Engine;
class UiRect;

class Joystick : public Cloneable<Joystick> {
public:
    static constexpr const char* Tag = "Joystick";   // set on the object when it has no tag of its own

    float deadZone = 0.1f;        // fraction of the full throw, 0..1
    float handleRange = 1.0f;     // how far the handle travels, in background radii
    bool snapHorizontal = false;
    bool snapVertical = false;
    bool hideWhenReleased = true; // background and handle show only while a finger holds the stick
    Ref<UiRect> background;       // the ring that appears under the finger; its width sets the radius
    Ref<UiRect> handle;           // the knob, a child of the background or a sibling

    float Horizontal() const;
    float Vertical() const;
    Vec2 Direction() const { return Vec2(Horizontal(), Vertical()); }
    bool IsHeld() const { return touchId_ >= 0; }

    // The joystick of the running scene (by tag), or nullptr.
    static Joystick* Find(const Engine& engine);

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnStart() override;
    void OnDisable() override;

private:
    friend class UiSystem;
    float Axis(int axis, bool snap) const;
    void Press(int32_t touchId, Vec2 screenPoint);
    void Drag(Vec2 screenPoint);
    void Release();
    void ShowVisuals(bool shown);
    float RadiusPixels() const;

    int32_t touchId_ = -1;
    Vec2 originScreen_{0.0f};   // where the finger went down, screen pixels
    Vec2 raw_{0.0f};            // stick position in -1..1 (length at most 1), before dead zone and snapping
};

}  // namespace eng
