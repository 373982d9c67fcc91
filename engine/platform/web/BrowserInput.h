// Feeds the browser's touch and mouse events on the game's canvas into a TouchTracker, in
// canvas pixels with the origin at the bottom left, y up. Each finger keeps its browser id
// (plus one); the mouse is touch 0 and counts only while its left button is down.
#pragma once

#include <string>

#include "engine/input/TouchTracker.h"

namespace eng {

class BrowserInput {
public:
    // canvasSelector is a CSS selector ("#canvas"). Registers the event handlers at once.
    BrowserInput(TouchTracker& touches, std::string canvasSelector);
    ~BrowserInput();
    BrowserInput(const BrowserInput&) = delete;
    BrowserInput& operator=(const BrowserInput&) = delete;

    // The canvas's drawing-buffer height and its pixels per CSS pixel, after every resize.
    void SetCanvasMetrics(float heightPixels, float pixelsPerCssPixel);
    // A finger lifted or a button released while the page was hidden or unfocused sends no
    // event: end every contact.
    void ReleaseAll() {
        touches_.ReleaseAll();
        mouseDown_ = false;
    }

    // Event entry points (called by the browser callbacks); positions in CSS pixels from the
    // canvas's top-left corner.
    void FingerDown(long browserId, double x, double y);
    void FingerMove(long browserId, double x, double y);
    void FingerUp(long browserId, double x, double y);
    void MouseDown(double x, double y);
    void MouseMove(double x, double y);
    void MouseUp(double x, double y);

private:
    Vec2 ToCanvas(double x, double y) const;

    TouchTracker& touches_;
    std::string canvas_;
    float height_ = 0.0f;
    float scale_ = 1.0f;
    bool mouseDown_ = false;
};

}  // namespace eng
