// The desktop mouse as touch 0. The window feeds it GLFW's button events as they arrive
// instead of sampling the button once a frame, so a click whose press and release both land
// between two frames still reaches the game as a tap.
#pragma once

#include "engine/core/Math.h"

namespace eng {

class TouchTracker;

class MouseTouch {
public:
    explicit MouseTouch(TouchTracker& touches) : touches_(touches) {}

    // The left button went down or up at p (screen pixels, origin bottom left).
    void ButtonChanged(bool pressed, Vec2 p);
    // Once a frame, before the engine samples input: a held button drags to p.
    void FrameCursor(Vec2 p);
    // The window closes or loses the mouse: a held button is let go where it last was.
    void LetGo();
    bool IsDown() const { return down_; }

private:
    TouchTracker& touches_;
    bool down_ = false;
};

}  // namespace eng
