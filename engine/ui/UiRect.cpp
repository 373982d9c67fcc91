// Interface layout: each rectangle resolved inside its parent's, up to the canvas, and mapped to screen pixels.
#include "engine/ui/UiRect.h"

#include <algorithm>
#include <cmath>

#include "engine/frame/Engine.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"

namespace eng {

Affine2 Affine2::Then(const Affine2& inner) const {
    Affine2 out;
    out.axisX = ApplyVector(inner.axisX);
    out.axisY = ApplyVector(inner.axisY);
    out.origin = Apply(inner.origin);
    return out;
}

Affine2 Affine2::Inverse() const {
    const float det = axisX.x * axisY.y - axisY.x * axisX.y;
    Affine2 out;
    if (std::fabs(det) < 1e-12f) {
        out.axisX = out.axisY = out.origin = Vec2(0.0f);
        return out;
    }
    const float inv = 1.0f / det;
    out.axisX = Vec2(axisY.y, -axisX.y) * inv;
    out.axisY = Vec2(-axisY.x, axisX.x) * inv;
    out.origin = -(out.axisX * origin.x + out.axisY * origin.y);
    return out;
}

void UiRect::Pin(Vec2 anchor, Vec2 position, Vec2 rectSize) {
    anchorMin = anchorMax = pivot = anchor;
    anchoredPosition = position;
    size = rectSize;
}

void UiRect::Stretch(float left, float bottom, float right, float top) {
    anchorMin = Vec2(0.0f);
    anchorMax = Vec2(1.0f);
    pivot = Vec2(0.5f);
    size = Vec2(-(left + right), -(bottom + top));
    anchoredPosition = Vec2((left - right) * 0.5f, (bottom - top) * 0.5f);
}

UiPlacement UiRect::Placement() const { return UiLayout::Of(Owner()); }

PixelRect UiRect::ScreenRect() const { return UiLayout::Bounds(Placement()); }

Vec2 UiRect::RectSize() const { return Placement().Size(); }

bool UiRect::ContainsScreenPoint(Vec2 screenPoint) const {
    const UiPlacement p = Placement();
    const Vec2 local = p.toScreen.Inverse().Apply(screenPoint);
    return local.x >= p.min.x && local.y >= p.min.y && local.x <= p.max.x && local.y <= p.max.y;
}

void UiRect::SetScreenPosition(Vec2 screenPoint) {
    // The pivot sits at local (0, 0); move it by the difference expressed in the parent's space.
    // Below a parent (and not a canvas of its own) the rectangle is laid out in the parent's
    // placement: that one is worked out once for both.
    const SceneObject* parent = Owner().Parent();
    const bool inParent = parent && !Owner().GetComponent<Canvas>();
    const UiPlacement parentPlacement = parent ? UiLayout::Of(*parent) : Placement();
    const UiPlacement current = inParent ? UiLayout::Child(parentPlacement, Owner()) : parent ? Placement() : parentPlacement;
    const Affine2 toParent = parentPlacement.toScreen.Inverse();
    const Vec2 delta = toParent.ApplyVector(screenPoint - current.toScreen.origin);
    anchoredPosition += delta;
}

namespace UiLayout {

namespace {
Vec2 ScreenSizeNow() {
    const Engine* engine = Engine::CurrentOrNull();
    return engine ? engine->Input().screenSize : Vec2(1080.0f, 1920.0f);
}

// A screen rectangle seen from a placement's local space: the bounds of its mapped corners.
PixelRect LocalBoundsOf(const UiPlacement& placement, const PixelRect& screenRect) {
    const Affine2 toLocal = placement.toScreen.Inverse();
    const Vec2 corners[4] = {toLocal.Apply(screenRect.min), toLocal.Apply({screenRect.max.x, screenRect.min.y}),
                             toLocal.Apply(screenRect.max), toLocal.Apply({screenRect.min.x, screenRect.max.y})};
    PixelRect r{corners[0], corners[0]};
    for (const Vec2& c : corners) {
        r.min = glm::min(r.min, c);
        r.max = glm::max(r.max, c);
    }
    return r;
}
}  // namespace

ScreenInsets SafeInsets(Vec2 screenSize, const ScreenInsets& reported) {
    const float scale = std::min(screenSize.x / 1080.0f, screenSize.y / 1920.0f);
    const float margin = scale > 0.0f ? MinimumSafeMargin * scale : 0.0f;
    // A notch never takes more than half the screen: insets past that are a platform's mistake.
    const auto clampTo = [](float v, float most) { return std::clamp(std::isfinite(v) ? v : 0.0f, 0.0f, most); };
    ScreenInsets out;
    out.left = clampTo(reported.left, screenSize.x * 0.5f);
    out.right = clampTo(reported.right, screenSize.x * 0.5f);
    out.top = std::max(clampTo(reported.top, screenSize.y * 0.5f), margin);
    out.bottom = std::max(clampTo(reported.bottom, screenSize.y * 0.5f), margin);
    return out;
}

PixelRect SafeRect(Vec2 screenSize, const ScreenInsets& reported) {
    const ScreenInsets in = SafeInsets(screenSize, reported);
    return PixelRect{Vec2(in.left, in.bottom), Vec2(screenSize.x - in.right, screenSize.y - in.top)};
}

PixelRect SafeRectNow() {
    const Engine* engine = Engine::CurrentOrNull();
    return engine ? SafeRect(engine->Input().screenSize, engine->Input().safeInsets)
                  : SafeRect(Vec2(1080.0f, 1920.0f), ScreenInsets{});
}

UiPlacement CanvasRoot(const Canvas& canvas, Vec2 screenSize) {
    const float scale = canvas.ScaleFactor(screenSize);
    UiPlacement p;
    p.min = Vec2(0.0f);
    p.max = screenSize / scale;
    p.toScreen.axisX = Vec2(scale, 0.0f);
    p.toScreen.axisY = Vec2(0.0f, scale);
    p.toScreen.origin = Vec2(0.0f);
    return p;
}

UiPlacement Child(const UiPlacement& parent, const SceneObject& child) {
    const UiRect* rect = child.GetComponent<UiRect>();
    Vec2 anchorMin(0.0f), anchorMax(1.0f), pivot(0.5f), anchored(0.0f), grow(0.0f);
    Vec2 parentMin = parent.min, parentSize = parent.max - parent.min;
    if (rect && rect->inSafeArea) {
        // The anchors measure the parent's rectangle cut to the safe area.
        const PixelRect safe = LocalBoundsOf(parent, SafeRectNow());
        parentMin = glm::max(parent.min, safe.min);
        parentSize = glm::max(glm::min(parent.max, safe.max) - parentMin, Vec2(0.0f));
    }
    if (rect) {
        anchorMin = rect->anchorMin;
        anchorMax = rect->anchorMax;
        pivot = rect->pivot;
        anchored = rect->anchoredPosition;
        grow = rect->size;
    }
    const Vec2 boxMin = parentMin + anchorMin * parentSize;
    const Vec2 boxMax = parentMin + anchorMax * parentSize;
    const Vec2 size = glm::max(boxMax - boxMin + grow, Vec2(0.0f));
    const Vec3 localPosition = child.LocalPosition();
    const Vec2 pivotInParent = boxMin + (boxMax - boxMin) * pivot + anchored + Vec2(localPosition.x, localPosition.y);

    // Rotation about z and scale, applied about the pivot.
    const Quat q = child.LocalRotation();
    const Vec3 rotatedX = q * Vec3(1.0f, 0.0f, 0.0f);
    const Vec3 scale = child.LocalScale();
    // Unturned (the usual case) the angle is a zero of rotatedX.y's sign: its cosine 1, its sine that zero.
    float c = 1.0f, s = rotatedX.y;
    if (rotatedX.y != 0.0f || !(rotatedX.x > 0.0f)) {
        const float angle = std::atan2(rotatedX.y, rotatedX.x);
        c = std::cos(angle);
        s = std::sin(angle);
    }
    Affine2 local;
    local.axisX = Vec2(c, s) * scale.x;
    local.axisY = Vec2(-s, c) * scale.y;
    local.origin = pivotInParent;

    UiPlacement out;
    out.min = -pivot * size;
    out.max = (Vec2(1.0f) - pivot) * size;
    out.toScreen = parent.toScreen.Then(local);
    return out;
}

Canvas* CanvasOf(const SceneObject& object) {
    for (const SceneObject* o = &object; o; o = o->Parent())
        if (Canvas* canvas = o->GetComponent<Canvas>()) return canvas;
    return nullptr;
}

UiPlacement Of(const SceneObject& object) {
    const Vec2 screen = ScreenSizeNow();
    const SceneObject* parent = object.Parent();
    // Only an outermost canvas starts a layout; one inside another is laid out as a child.
    if (const Canvas* canvas = object.GetComponent<Canvas>(); canvas && (!parent || !CanvasOf(*parent)))
        return CanvasRoot(*canvas, screen);
    if (!parent) {
        // Outside any canvas: placed on a default canvas.
        static const Canvas fallback;
        return Child(CanvasRoot(fallback, screen), object);
    }
    return Child(Of(*parent), object);
}

PixelRect Bounds(const UiPlacement& placement) {
    const Vec2 corners[4] = {placement.toScreen.Apply(placement.min),
                             placement.toScreen.Apply({placement.max.x, placement.min.y}),
                             placement.toScreen.Apply(placement.max),
                             placement.toScreen.Apply({placement.min.x, placement.max.y})};
    PixelRect r{corners[0], corners[0]};
    for (const Vec2& c : corners) {
        r.min = glm::min(r.min, c);
        r.max = glm::max(r.max, c);
    }
    return r;
}

}  // namespace UiLayout
}  // namespace eng
