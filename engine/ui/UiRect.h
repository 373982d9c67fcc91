// The rectangle of an interface object: anchors inside the parent's rectangle, a pivot, an
// anchored position and a size, all in reference pixels of the canvas (1080 x 1920 unless the
// canvas says otherwise). The object's local position (x, y) adds to the anchored position and
// its local scale (x, y) and z rotation apply about the pivot, so the engine's tweens move,
// pulse and turn interface objects too. An interface object without a UiRect fills its parent.
#pragma once

#include "engine/scene/Component.h"
#include "engine/core/Math.h"
#include "engine/input/Input.h"
#include "engine/ui/PixelRect.h"

namespace eng {

class Canvas;

// A 2D affine map: p' = origin + axisX * p.x + axisY * p.y.
struct Affine2 {
    Vec2 axisX{1.0f, 0.0f};
    Vec2 axisY{0.0f, 1.0f};
    Vec2 origin{0.0f};

    Vec2 Apply(Vec2 p) const { return origin + axisX * p.x + axisY * p.y; }
    Vec2 ApplyVector(Vec2 v) const { return axisX * v.x + axisY * v.y; }
    Affine2 Then(const Affine2& inner) const;   // this * inner: inner is applied first
    // The inverse map; a map that collapses to a line or point gives one that sends everything to origin 0.
    Affine2 Inverse() const;
};

// Where an interface object lies: its rectangle in its own space (pivot at 0) and the map from
// that space to screen pixels.
struct UiPlacement {
    Vec2 min{0.0f};      // local rectangle, reference pixels, relative to the pivot
    Vec2 max{0.0f};
    Affine2 toScreen;    // local reference pixels -> screen pixels
    Vec2 Size() const { return max - min; }
};

class UiRect : public Cloneable<UiRect> {
public:
    // Fractions of the parent's rectangle: (0, 0) its bottom left, (1, 1) its top right. Equal
    // min and max pin the rectangle to a point; different ones stretch it with the parent.
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    // The point of the rectangle that sits at the anchored position, as a fraction of its size.
    Vec2 pivot{0.5f, 0.5f};
    // Offset of the pivot from the anchor point (from the anchors' box, weighted by pivot), reference pixels.
    Vec2 anchoredPosition{0.0f};
    // Reference pixels added to the anchors' span: the rectangle's size when the anchors meet,
    // and a grow (positive) or inset (negative) when they stretch.
    Vec2 size{100.0f, 100.0f};
    // The anchors measure the part of the parent's rectangle inside the screen's safe area, so
    // a bar pinned to the top sits under a notch, not behind it.
    bool inSafeArea = false;

    // Pins the rectangle to one anchor point of the parent: anchorMin = anchorMax = pivot = anchor.
    void Pin(Vec2 anchor, Vec2 position, Vec2 rectSize);
    // Stretches over the parent with the given insets (left, bottom, right, top), reference pixels.
    void Stretch(float left = 0.0f, float bottom = 0.0f, float right = 0.0f, float top = 0.0f);

    // The rectangle's screen box, pixels (the bounds of its corners when rotated). Valid at any
    // time: it follows the current fields, the canvas and the screen size.
    PixelRect ScreenRect() const;
    // The rectangle's size in reference pixels (before the object's scale).
    Vec2 RectSize() const;
    // Moves the pivot onto a screen point (pixels) by changing anchoredPosition.
    void SetScreenPosition(Vec2 screenPoint);
    bool ContainsScreenPoint(Vec2 screenPoint) const;
    // The full placement; nullptr-safe helpers below use it.
    UiPlacement Placement() const;
};

// Layout of the interface tree, shared by the hit tests, the draw list and UiRect's queries.
namespace UiLayout {
// The placement of a canvas's root: its rectangle (the whole screen in canvas units, min at 0) and its scale.
UiPlacement CanvasRoot(const Canvas& canvas, Vec2 screenSize);
// A child's placement inside its parent's (the child's UiRect, or the parent's rectangle when it has none).
UiPlacement Child(const UiPlacement& parent, const SceneObject& child);
// Walks up to the nearest canvas; an object outside any canvas is placed as if on a
// 1080 x 1920 canvas scaled to the screen. screenSize comes from the engine's input.
UiPlacement Of(const SceneObject& object);
Canvas* CanvasOf(const SceneObject& object);
// Screen bounds of a placement's rectangle.
PixelRect Bounds(const UiPlacement& placement);

// Kept clear at the top and bottom on a screen whose platform reports less (or nothing):
// reference pixels of a 1080 x 1920 screen, scaled with the screen as an expanding canvas is.
constexpr float MinimumSafeMargin = 48.0f;
// The part of a screen of that size that nothing of the interface may hide under, in screen
// pixels (origin bottom left): the reported insets, at least MinimumSafeMargin (scaled) at the
// top and the bottom.
PixelRect SafeRect(Vec2 screenSize, const ScreenInsets& reported);
// The same as insets from each edge, screen pixels.
ScreenInsets SafeInsets(Vec2 screenSize, const ScreenInsets& reported);
// The safe area of the engine's current screen.
PixelRect SafeRectNow();
}  // namespace UiLayout

}  // namespace eng
