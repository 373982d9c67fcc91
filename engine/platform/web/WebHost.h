// Runs the engine in a browser page: one frame per animation frame, the canvas sized to its
// CSS box times the device pixel ratio (after resizes and orientation changes), touches and
// the mouse from BrowserInput, and a pause while the page is hidden.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/frame/Engine.h"
#include "engine/platform/web/BrowserInput.h"

namespace eng {

class WebHost {
public:
    // The longest frame the engine is given; a slower frame (a stall, a busy phone) plays
    // slower rather than catching up with a burst of physics steps.
    static constexpr float MaxFrameTime = 0.05f;
    // The first frame, and the first after the page is shown again.
    static constexpr float ResumeFrameTime = 1.0f / 60.0f;

    WebHost(Engine& engine, TouchTracker& touches, std::string canvasSelector);
    ~WebHost();
    WebHost(const WebHost&) = delete;
    WebHost& operator=(const WebHost&) = delete;

    // Makes a WebGL 2 context current on the canvas; false (with a log line) when the browser
    // has none.
    bool CreateGlContext();
    // Called with the drawing-buffer size whenever it changes, and once from Start().
    void SetResizeHandler(std::function<void(int width, int height)> handler);
    // Called when the page is hidden: the last moment a phone browser surely gives the page
    // before it may be closed or killed.
    void SetHiddenHandler(std::function<void()> handler);
    // Sizes the canvas and starts the frame loop on the browser's animation frames; returns.
    void Start();

    bool IsPaused() const { return paused_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    // Asks for the colour of one drawn pixel (drawing-buffer pixels, origin bottom left); it
    // is read at the end of the next frame. ProbedPixel() is 0xRRGGBBAA, or -1 before then.
    void ProbePixel(int x, int y);
    int64_t ProbedPixel() const { return probed_; }

    // Browser callbacks.
    void Frame();
    void VisibilityChanged(bool hidden);
    void Resized() { resizePending_ = true; }
    void FocusLost() { input_.ReleaseAll(); }

private:
    void ApplyCanvasSize();

    Engine& engine_;
    TouchTracker& touches_;
    std::string canvas_;
    BrowserInput input_;
    std::function<void(int, int)> onResize_;
    std::function<void()> onHidden_;
    int width_ = 0;
    int height_ = 0;
    double lastFrameMs_ = 0.0;
    bool resetClock_ = true;
    bool paused_ = false;
    bool resizePending_ = true;
    bool firstFrameDone_ = false;
    bool probeWanted_ = false;
    int probeX_ = 0;
    int probeY_ = 0;
    int64_t probed_ = -1;
    intptr_t glContext_ = 0;
};

}  // namespace eng
