// Framing a perspective view on a screen of any shape: how far back the camera must stand,
// along its own forward, and how far it slides along its own up, so that a set of world points
// falls inside a part of the screen (each with a margin of its own: a sign's half size). The
// camera keeps its turn; a taller, narrower screen only moves it back.
#pragma once

#include <span>

#include "engine/core/Math.h"

namespace content {

// A point that must be seen, and how far inside the region it must stay: NDC units (the
// screen is -1..1 across and up).
struct FramedPoint {
    eng::Vec3 world{0.0f};
    eng::Vec2 margin{0.0f};
};

struct ViewBasis {
    eng::Vec3 right{1.0f, 0.0f, 0.0f};
    eng::Vec3 up{0.0f, 1.0f, 0.0f};
    eng::Vec3 forward{0.0f, 0.0f, 1.0f};
};

struct ViewRegion {
    eng::Vec2 min{-1.0f};   // NDC, bottom left
    eng::Vec2 max{1.0f};    // NDC, top right
};

struct ViewFit {
    float distance = 0.0f;   // from the watched point, back along forward
    float lift = 0.0f;       // along up
    bool fits = true;        // false: the region is too small for the margins; the best try
};

// The camera at watched - forward * distance + up * lift, looking along forward with a vertical
// field of view whose half-angle tangent is tanHalfFov on a screen of aspect (width / height),
// sees every point inside region less its margin. It never comes nearer than minDistance, and
// of the views at the least distance it takes the one with the smallest lift.
ViewFit FitView(std::span<const FramedPoint> points, const ViewBasis& basis, eng::Vec3 watched, float tanHalfFov,
                float aspect, const ViewRegion& region, float minDistance);

}  // namespace content
