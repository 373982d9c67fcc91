// The signs' region and the clamp that keeps a sign inside it.
#include "content/idle/SignPlacement.h"

#include <algorithm>
#include <cmath>

#include "content/kit/Widgets.h"
#include "engine/frame/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiRect.h"

namespace content {

// Works out the part of the screen signs may use and fits sign centres into it, all in screen
// pixels. The region is the safe rectangle less a strip at the top; KeepInside clamps one centre
// to it, and Spread pushes overlapping centres apart in pairs, clamping them again after each
// pass. Nothing is stored between calls, so the result depends on the arguments and, for
// SignRegionNow, the engine's current screen.
eng::PixelRect SignRegion(eng::Vec2 screenSize, const eng::ScreenInsets& reported) {
    eng::PixelRect region = eng::UiLayout::SafeRect(screenSize, reported);
    // The top controls sit on the expanding screen canvases.
    const float scale = eng::Canvas::ExpandScaleFor(screenSize, eng::Vec2(1080.0f, 1920.0f));
    // The max keeps a very short screen from turning the region upside down: its height stops at
    // zero.
    region.max.y = std::max(region.min.y, region.max.y - kit::TopControlsHeight * scale);
    return region;
}

eng::PixelRect SignRegionNow() {
    const eng::Engine* engine = eng::Engine::CurrentOrNull();
    if (!engine) return SignRegion(eng::Vec2(1080.0f, 1920.0f), {});
    return SignRegion(engine->Input().screenSize, engine->Input().safeInsets);
}

eng::Vec2 KeepInside(eng::Vec2 center, eng::Vec2 halfSize, const eng::PixelRect& region) {
    eng::Vec2 out = center;
    for (int axis = 0; axis < 2; ++axis) {
        const float lo = region.min[axis] + halfSize[axis], hi = region.max[axis] - halfSize[axis];
        // std::clamp needs lo <= hi. A half size of 60 in a region 0 to 100 gives 60 and 40, so
        // the middle, 50, is taken.
        out[axis] = lo <= hi ? std::clamp(center[axis], lo, hi) : (region.min[axis] + region.max[axis]) * 0.5f;
    }
    return out;
}

void Spread(std::span<eng::Vec2> centers, eng::Vec2 halfSize, float gap, const eng::PixelRect& region) {
    const eng::Vec2 apart = halfSize * 2.0f + eng::Vec2(gap);   // the least distance between centres
    for (int pass = 0; pass < 24; ++pass) {
        bool moved = false;
        for (std::size_t i = 0; i < centers.size(); ++i)
            for (std::size_t j = i + 1; j < centers.size(); ++j) {
                const eng::Vec2 d = centers[j] - centers[i];
                const eng::Vec2 overlap = apart - eng::Vec2(std::fabs(d.x), std::fabs(d.y));
                if (overlap.x <= 0.0f || overlap.y <= 0.0f) continue;
                // Along the axis that needs the smaller move; a tie (one point) goes sideways.
                const int axis = overlap.x <= overlap.y ? 0 : 1;
                const float side = d[axis] > 0.0f ? 1.0f : d[axis] < 0.0f ? -1.0f : (axis == 0 ? 1.0f : -1.0f);
                // Each sign takes half the overlap: with 112 needed and 40 present, both move
                // 36.01, ending 112.02 apart. The extra hundredth keeps rounding from leaving a
                // sliver of overlap.
                const float push = overlap[axis] * 0.5f + 0.01f;
                centers[i][axis] -= side * push;
                centers[j][axis] += side * push;
                moved = true;
            }
        // Clamping can bring signs together again, so the pairs are checked afresh in the next
        // pass.
        for (eng::Vec2& c : centers) c = KeepInside(c, halfSize, region);
        if (!moved) break;
    }
}

}  // namespace content
