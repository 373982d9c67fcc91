// The desktop window: a resizable GLFW window with a GL 3.3 core context and vsync, a frame
// loop that ticks the engine with the real (clamped) frame time, and the mouse's left button
// fed to the touch tracker as touch 0.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/core/Math.h"

namespace eng {

class Engine;
class RenderSystem;
class TouchTracker;

class WindowHost {
public:
    static constexpr float MaxFrameTime = 0.1f;   // a stall never becomes one huge step

    WindowHost(Engine& engine, TouchTracker& touches);
    ~WindowHost();
    WindowHost(const WindowHost&) = delete;
    WindowHost& operator=(const WindowHost&) = delete;

    // Opens the window (width x height screen units) and its renderer. False with a one-line
    // reason in error (for example when there is no display).
    bool Open(int width, int height, const std::string& title, std::string& error);
    // Runs frames until the window is closed, or until maxFrames frames when it is above 0.
    // afterFrame runs after each frame with the frame's number (screenshots, tests).
    uint64_t Run(uint64_t maxFrames = 0, std::function<void(uint64_t)> afterFrame = nullptr);
    RenderSystem* Renderer();
    // Called when the player presses the mouse button, before the press reaches the game. A
    // handler that returns true takes the press for itself (it never reaches the game) and
    // ends Run() after the frame under way: a demo playing on screen hands over this way.
    void SetPressHandler(std::function<bool()> handler);
    // Ends Run() after the frame under way (from afterFrame, say).
    void Stop();
    // At most this many frames a second (0: as fast as the swap allows). Where the driver does
    // not wait for the display (vsync not honoured) a window may draw 500 frames a second;
    // what is timed in frames (a demo's touches) then plays at the rate it was made for.
    void SetMaxFrameRate(double framesPerSecond);
    // A cursor position in window units (origin top left, y down) as framebuffer pixels with
    // the origin at the bottom left, y up: what the touch tracker takes.
    static Vec2 CursorToScreen(Vec2 cursor, Vec2 windowSize, Vec2 framebufferSize);
    void Close();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace eng
