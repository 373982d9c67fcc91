// The idle view's framing and the signs' placement: the camera stands back just far enough for
// every framed point to land inside the region (less its margin) on screens from 3:4 to 9:21;
// a sign is kept whole inside its region, and signs spread apart until none overlaps another.
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "content/idle/SignPlacement.h"
#include "content/idle/ViewFit.h"
#include "engine/core/Math.h"

namespace content {
namespace {

// Projects p for a camera at c with the basis: NDC x and y.
eng::Vec2 Ndc(eng::Vec3 p, eng::Vec3 c, const ViewBasis& b, float tanV, float aspect) {
    const eng::Vec3 d = p - c;
    const float z = eng::Dot(d, b.forward);
    return {eng::Dot(d, b.right) / (z * tanV * aspect), eng::Dot(d, b.up) / (z * tanV)};
}

TEST(ViewFraming, EveryPointLandsInsideItsMarginAndATallerScreenOnlyStandsFurtherBack) {
    const eng::Quat turn = eng::LookRotation(eng::Vec3(0.0f, -1.0f, 1.0f));   // 45 degrees down
    const ViewBasis basis{turn * eng::Vec3(1, 0, 0), turn * eng::Vec3(0, 1, 0), turn * eng::Vec3(0, 0, 1)};
    const std::vector<FramedPoint> points = {
        {{-6, 0, -6}, {0.0f, 0.0f}}, {{6, 0, -6}, {0.0f, 0.0f}}, {{-6, 4, 6}, {0.0f, 0.0f}},
        {{6, 4, 6}, {0.0f, 0.0f}},   {{-3.6f, 0, -9.7f}, {0.3f, 0.2f}}, {{3.6f, 0, -9.7f}, {0.3f, 0.2f}},
    };
    const ViewRegion region{{-1.0f, -0.95f}, {1.0f, 0.6f}};   // a bar across the top fifth
    const eng::Vec3 watched(0.0f, 0.0f, -4.0f);
    const float tanV = std::tan(27.5f * 3.14159265f / 180.0f);
    float previous = 0.0f;
    for (float aspect : {3.0f / 4.0f, 9.0f / 16.0f, 9.0f / 19.5f, 9.0f / 21.0f}) {
        SCOPED_TRACE(aspect);
        const ViewFit fit = FitView(points, basis, watched, tanV, aspect, region, 10.0f);
        EXPECT_TRUE(fit.fits);
        EXPECT_GE(fit.distance, 10.0f);
        EXPECT_GT(fit.distance, previous);   // narrower: further back, never nearer
        previous = fit.distance;
        const eng::Vec3 camera = watched - basis.forward * fit.distance + basis.up * fit.lift;
        bool oneOnAnEdge = false;
        for (const FramedPoint& p : points) {
            const eng::Vec2 n = Ndc(p.world, camera, basis, tanV, aspect);
            EXPECT_GE(n.x, region.min.x + p.margin.x - 1e-3f);
            EXPECT_LE(n.x, region.max.x - p.margin.x + 1e-3f);
            EXPECT_GE(n.y, region.min.y + p.margin.y - 1e-3f);
            EXPECT_LE(n.y, region.max.y - p.margin.y + 1e-3f);
            const float edges[4] = {n.x - (region.min.x + p.margin.x), region.max.x - p.margin.x - n.x,
                                    n.y - (region.min.y + p.margin.y), region.max.y - p.margin.y - n.y};
            for (float e : edges) oneOnAnEdge = oneOnAnEdge || e < 1e-2f;
        }
        EXPECT_TRUE(oneOnAnEdge || fit.distance == 10.0f) << "not the least distance: no point touches a side";
    }
    // Margins wider than the region cannot be met: the fit says so.
    const std::vector<FramedPoint> tooWide = {{{0, 0, 0}, {1.2f, 0.0f}}};
    EXPECT_FALSE(FitView(tooWide, basis, watched, tanV, 0.5f, region, 10.0f).fits);
}

TEST(SignPlacement, ASignIsKeptWholeInsideTheRegionBelowTheTopBar) {
    // 540 x 960 with no reported insets: 24 px kept at the top and bottom, the top controls
    // (300 reference pixels at scale 0.5) under the top one.
    const eng::PixelRect region = SignRegion({540, 960}, {});
    EXPECT_FLOAT_EQ(region.min.y, 24.0f);
    EXPECT_FLOAT_EQ(region.max.y, 936.0f - 150.0f);
    EXPECT_FLOAT_EQ(SignRegion({1080, 2520}, {0, 132, 0, 0}).max.y, 2520.0f - 132.0f - 300.0f);
    struct Case {
        eng::Vec2 at, kept;
    };
    const eng::Vec2 half(40.0f);
    for (const Case& c : {Case{{270, 400}, {270, 400}}, Case{{-30, 400}, {40, 400}}, Case{{600, 900}, {500, 746}},
                          Case{{100, 0}, {100, 64}}}) {
        const eng::Vec2 kept = KeepInside(c.at, half, region);
        EXPECT_FLOAT_EQ(kept.x, c.kept.x);
        EXPECT_FLOAT_EQ(kept.y, c.kept.y);
    }
    // Wider than the region: centred on that axis.
    EXPECT_FLOAT_EQ(KeepInside({10, 400}, {400, 40}, region).x, 270.0f);
}

TEST(SignPlacement, SignsSpreadUntilNoneOverlapsAnotherTheSameWayEachTime) {
    const eng::PixelRect region{{0, 0}, {540, 800}};
    const eng::Vec2 half(37.5f);
    constexpr float gap = 12.0f;
    // A desk's four signs within 100 px, two on one point, and one far off.
    const std::vector<eng::Vec2> start = {{250, 400}, {280, 420}, {280, 420}, {320, 380}, {60, 700}};
    std::vector<eng::Vec2> a = start, b = start;
    Spread(a, half, gap, region);
    Spread(b, half, gap, region);
    for (std::size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i], b[i]);
        EXPECT_EQ(KeepInside(a[i], half, region), a[i]);
        for (std::size_t j = i + 1; j < a.size(); ++j) {
            const eng::Vec2 d = a[j] - a[i];
            EXPECT_TRUE(std::fabs(d.x) >= 2 * half.x + gap - 0.1f || std::fabs(d.y) >= 2 * half.y + gap - 0.1f)
                << i << " and " << j << " overlap";
        }
    }
    EXPECT_EQ(a[4], start[4]);   // a sign clear of the others stays where it is
}

}  // namespace
}  // namespace content
