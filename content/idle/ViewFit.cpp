// The least distance that frames every point: for a given lift each point's bounds on the
// distance are linear, so the least distance is a maximum of lines in the lift (convex) and a
// ternary search finds its lowest point.
#include "content/idle/ViewFit.h"

#include <algorithm>
#include <cmath>

namespace content {
namespace {

// The least distance at that lift; fits is false when a point's margins leave it no room.
float LeastDistance(std::span<const FramedPoint> points, const ViewBasis& b, eng::Vec3 watched, float tanV,
                    float tanH, const ViewRegion& region, float lift, bool& fits) {
    float least = -1e30f;
    fits = true;
    for (const FramedPoint& p : points) {
        const eng::Vec3 d = p.world - watched;
        const float x = eng::Dot(d, b.right);
        const float y = eng::Dot(d, b.up) - lift;
        const float z = eng::Dot(d, b.forward);   // the point's depth is z + distance
        const float lo[2] = {region.min.x + p.margin.x, region.min.y + p.margin.y};
        const float hi[2] = {region.max.x - p.margin.x, region.max.y - p.margin.y};
        const float v[2] = {x, y};
        const float tan[2] = {tanH, tanV};
        for (int axis = 0; axis < 2; ++axis) {
            // v / (depth * tan) must lie in [lo, hi]; with the centre inside both bounds each
            // side bounds the depth from below.
            if (!(lo[axis] < 0.0f && hi[axis] > 0.0f)) {
                fits = false;
                continue;
            }
            least = std::max(least, v[axis] / (hi[axis] * tan[axis]) - z);
            least = std::max(least, v[axis] / (lo[axis] * tan[axis]) - z);
        }
        least = std::max(least, 0.01f - z);   // in front of the camera
    }
    return least;
}

}  // namespace

ViewFit FitView(std::span<const FramedPoint> points, const ViewBasis& basis, eng::Vec3 watched, float tanHalfFov,
                float aspect, const ViewRegion& region, float minDistance) {
    const float tanV = tanHalfFov, tanH = tanHalfFov * aspect;
    bool fits = true;
    auto cost = [&](float lift) {
        bool ok = true;
        const float d = std::max(LeastDistance(points, basis, watched, tanV, tanH, region, lift, ok), minDistance);
        return d + 1e-4f * std::fabs(lift);   // of equal distances, the least lift
    };
    float a = -50.0f, b = 50.0f;
    for (int i = 0; i < 100; ++i) {
        const float m1 = a + (b - a) / 3.0f, m2 = b - (b - a) / 3.0f;
        if (cost(m1) <= cost(m2)) b = m2;
        else a = m1;
    }
    ViewFit fit;
    fit.lift = (a + b) * 0.5f;
    fit.distance = std::max(LeastDistance(points, basis, watched, tanV, tanH, region, fit.lift, fits), minDistance);
    fit.fits = fits;
    return fit;
}

}  // namespace content
