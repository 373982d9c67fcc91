// The signs' region and the clamp that keeps a sign inside it.
#include "content/idle/SignPlacement.h"

#include <algorithm>

#include "content/kit/Widgets.h"
#include "engine/frame/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiRect.h"

namespace content {

eng::PixelRect SignRegion(eng::Vec2 screenSize, const eng::ScreenInsets& reported) {
    eng::PixelRect region = eng::UiLayout::SafeRect(screenSize, reported);
    // The top controls sit on the expanding screen canvases.
    const float scale = eng::Canvas::ExpandScaleFor(screenSize, eng::Vec2(1080.0f, 1920.0f));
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
        out[axis] = lo <= hi ? std::clamp(center[axis], lo, hi) : (region.min[axis] + region.max[axis]) * 0.5f;
    }
    return out;
}

}  // namespace content
