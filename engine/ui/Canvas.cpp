// The canvas's scale from the reference resolution to the screen, and its registration with the interface.
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/frame/Engine.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/UiSystem.h"

namespace eng {

float Canvas::ScaleFor(Vec2 screenSize, Vec2 referenceResolution, float matchWidthOrHeight) {
    if (screenSize.x <= 0.0f || screenSize.y <= 0.0f || referenceResolution.x <= 0.0f || referenceResolution.y <= 0.0f)
        return 1.0f;
    const float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    // Blending in log space makes 0.5 treat a screen twice as wide and one twice as tall alike.
    const float logWidth = std::log2(screenSize.x / referenceResolution.x);
    const float logHeight = std::log2(screenSize.y / referenceResolution.y);
    return std::exp2(logWidth + (logHeight - logWidth) * match);
}

float Canvas::ExpandScaleFor(Vec2 screenSize, Vec2 referenceResolution) {
    if (screenSize.x <= 0.0f || screenSize.y <= 0.0f || referenceResolution.x <= 0.0f || referenceResolution.y <= 0.0f)
        return 1.0f;
    return std::min(screenSize.x / referenceResolution.x, screenSize.y / referenceResolution.y);
}

Vec2 Canvas::CanvasSize(Vec2 screenSize) const { return screenSize / ScaleFactor(screenSize); }

float Canvas::ScaleFactor() const { return ScaleFactor(GetEngine().Input().screenSize); }

Vec2 Canvas::CanvasSize() const { return CanvasSize(GetEngine().Input().screenSize); }

void Canvas::OnEnable() {
    if (UiSystem* ui = GetEngine().Find<UiSystem>()) ui->AddCanvas(*this);
    else Log::Line("Canvas on '%s': no interface system runs in this engine; it is neither drawn nor touched",
                   Owner().Path().c_str());
}

void Canvas::OnDisable() {
    if (UiSystem* ui = GetEngine().Find<UiSystem>()) ui->RemoveCanvas(*this);
}

}  // namespace eng
