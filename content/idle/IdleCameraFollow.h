// The idle world's camera: behind and above the character, about 45 degrees down, following
// it with a critically damped lag. On every screen shape it stands back just far enough that
// what it frames (the room, its zones and their signs) lies inside the screen's safe area,
// below the top bar: a tall phone sees the same flat as a tablet, from further away.
#pragma once

#include <vector>

#include "content/idle/ViewFit.h"
#include "engine/scene/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/input/Input.h"
#include "engine/scene/SceneObject.h"

namespace content {

class IdleCameraFollow : public eng::Cloneable<IdleCameraFollow> {
public:
    // A world point to keep in view at the arrival, with the room it needs on screen around it
    // (reference pixels of a 1080 x 1920 screen: a sign's half size).
    struct Framed {
        eng::Vec3 world{0.0f};
        eng::Vec2 margin{0.0f};
    };

    eng::Ref<eng::SceneObject> target;        // the character
    eng::Vec3 offset{0.0f, 11.5f, -10.5f};    // from the target's floor point, world units: the
                                              // view's direction and its nearest distance
    eng::Vec3 lookAhead{0.0f, 0.0f, 1.0f};    // the point watched, from the target's floor point
    float smoothTime = 0.25f;                 // seconds
    float minZ = -1e9f;                       // the followed point stops here (world z): no empty view past the front
    std::vector<Framed> framed;               // what the view keeps in sight from the arrival
    float topBand = 0.0f;                     // reference pixels under the safe area's top that the bar covers

    void SnapToTarget();
    // The offset the camera keeps now (the fitted one once a perspective view is framed).
    eng::Vec3 CurrentOffset() const { return fitted_ ? fittedOffset_ : offset; }

protected:
    void OnStart() override {
        points_.reserve(framed.size());
        SnapToTarget();
    }
    void OnAfterFrame(float dt) override;

private:
    eng::Vec3 Floor() const;
    // Frames the view for the screen's size and safe area when either changed.
    void FitToScreen();
    eng::Vec3 velocity_{0.0f};
    bool fitted_ = false;
    eng::Vec3 fittedOffset_{0.0f};
    eng::Vec3 framedFloor_{0.0f};             // the floor point the framing was worked out from
    bool haveFramedFloor_ = false;
    eng::Vec2 fittedScreen_{0.0f};
    eng::ScreenInsets fittedInsets_;
    std::vector<FramedPoint> points_;         // the framed points in NDC margins, for the fit
};

}  // namespace content
