// Keeps a room's on-screen sign over a point in the room: on the object that holds the sign's
// canvas, it moves the sign's rectangle to where the main camera sees the point, pulses it a
// little so it reads as "tap me", keeps it whole inside the safe area below the top bar and
// apart from the room's other signs (an arrow then points from the sign to its spot), and hides it (no draw, no touch) while the point is behind
// the camera or off the screen, as it is while the runner plays.
#pragma once

#include <span>

#include "engine/scene/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/frame/Engine.h"

namespace eng {
class Camera;
class CanvasGroup;
class UiRect;
}  // namespace eng

namespace content {

class RoomSignAnchor : public eng::Cloneable<RoomSignAnchor> {
public:
    eng::Vec3 localPoint{0.0f};        // the point, in the parent object's space (the spot's)
    eng::Ref<eng::UiRect> sign;        // the rectangle kept over the point
    float pulse = 0.06f;               // scale swing of the sign (0: still)
    float margin = 40.0f;              // screen pixels the point may lie outside the screen

    // Where the main camera sees the point, screen pixels; false when it is behind the camera or
    // well off the screen.
    bool ScreenPoint(const eng::Camera& camera, eng::Vec2& out) const;

    // Makes the arrow to the spot under the sign's canvas; the room's builder calls it once the
    // sign is set, so nothing is made in play.
    void MakePointer(eng::Engine& engine);

protected:
    void OnAfterFrame(float dt) override;

private:
    // Points from the sign to its spot while the sign stands away from it (kept inside the
    // screen, or spread from a neighbour); hidden while the sign is over its spot.
    // others: the room's signs' centres this frame (the arrow keeps off them).
    void PointTo(eng::Vec2 signCenter, eng::Vec2 halfSize, eng::Vec2 spot, bool shown, std::span<const eng::Vec2> others);
    float phase_ = 0.0f;
    eng::Ref<eng::UiRect> pointer_;
};

}  // namespace content
