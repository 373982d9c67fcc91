// The root of an interface: its objects' rectangles are in reference pixels and the canvas
// scales them to the screen. How it fits screens of other shapes is one factor,
// matchWidthOrHeight: 0 keeps the reference width across the screen (a taller phone gets more
// canvas height), 1 keeps the reference height (a wider tablet gets more width), and values
// between blend the two logarithmically (0.5 halves the stretch on either kind of screen).
// With expand set the factor is ignored: the canvas takes the smaller of the two ratios, so the
// whole reference rectangle always fits and a screen of another shape only adds canvas along
// its longer side (a layout of 1080 across never runs into itself on a tall phone).
// The canvas's own rectangle is always the whole screen.
#pragma once

#include "engine/scene/Component.h"
#include "engine/core/Math.h"

namespace eng {

class Canvas : public Cloneable<Canvas> {
public:
    Vec2 referenceResolution{1080.0f, 1920.0f};   // pixels the interface is laid out for
    float matchWidthOrHeight = 0.5f;              // 0 = match width .. 1 = match height
    bool expand = false;                          // keep all of the reference rectangle on screen
    int sortOrder = 0;                            // higher draws later (on top) and is hit first

    // Screen pixels per reference pixel on a screen of that size.
    static float ScaleFor(Vec2 screenSize, Vec2 referenceResolution, float matchWidthOrHeight);
    // The expand scale: the smaller of the width and height ratios.
    static float ExpandScaleFor(Vec2 screenSize, Vec2 referenceResolution);
    float ScaleFactor(Vec2 screenSize) const {
        return expand ? ExpandScaleFor(screenSize, referenceResolution)
                      : ScaleFor(screenSize, referenceResolution, matchWidthOrHeight);
    }
    // The canvas in reference pixels on a screen of that size (screen size / scale).
    Vec2 CanvasSize(Vec2 screenSize) const;
    // Against the engine's current screen size.
    float ScaleFactor() const;
    Vec2 CanvasSize() const;

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace eng
