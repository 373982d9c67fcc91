// The idle world's pay zones, made in code: a flat pad on the floor in the zone's colour with
// a trigger volume over it, and its sign ("Canvas": "ImageBg", the fill "Image", "PriceText",
// "NotEnough") kept over the pad on screen. The zone's hidden "NewArea" is for the caller to fill.
#pragma once

#include "engine/frame/Engine.h"

namespace eng {
class Camera;
}

namespace content {

enum class PayZoneKind { NewArea, UpgradeSpeed, PartPayment };

struct PayZoneSetup {
    PayZoneKind kind = PayZoneKind::NewArea;
    const char* name = "";      // composes the zone's stored keys: never rename a shipped zone
    eng::Vec3 at{0.0f};         // floor point, in the parent's space
    float price = 100.0f;
    const char* title = "";     // what the sign says the zone buys ("NEW AREA", "SPEED")
};

// Builds a zone under parent; idleCamera is the camera its sign follows.
eng::SceneObject& BuildPayZone(eng::Engine& engine, eng::SceneObject& parent, const PayZoneSetup& setup,
                               eng::Camera& idleCamera);

}  // namespace content
