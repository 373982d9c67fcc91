// What the player's fingers (or the mouse) did, sampled once at the start of a frame: every
// physics step and frame call of that frame sees the same state. Positions are screen pixels
// with the origin at the bottom left, y up.
#pragma once

#include <array>
#include <cstdint>

#include "engine/core/Math.h"

namespace eng {

enum class TouchPhase : uint8_t { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int32_t id = 0;
    TouchPhase phase = TouchPhase::Began;
    Vec2 position{0.0f};
    Vec2 deltaPosition{0.0f};   // movement since the last frame, pixels
};

// What the platform says the screen's edges hide (a notch, a status bar, a home bar), in
// screen pixels from each edge. All zero when it says nothing.
struct ScreenInsets {
    float left = 0.0f;
    float top = 0.0f;
    float right = 0.0f;
    float bottom = 0.0f;
    bool Any() const { return left > 0.0f || top > 0.0f || right > 0.0f || bottom > 0.0f; }
};

struct InputState {
    static constexpr int MaxTouches = 10;
    std::array<Touch, MaxTouches> touches{};
    int touchCount = 0;
    // The primary pointer: the first touch, also reported as mouse button 0.
    Vec2 pointerPosition{0.0f};
    bool pointerDown = false;      // went down this frame
    bool pointerHeld = false;      // is down now
    bool pointerUp = false;        // went up this frame
    Vec2 screenSize{1080.0f, 1920.0f};
    ScreenInsets safeInsets;       // as the platform reported them

    const Touch& GetTouch(int index) const { return touches[static_cast<std::size_t>(index)]; }
};

// Where a platform's raw pointer events go; Sample() turns them into the frame's InputState.
class InputSource {
public:
    virtual ~InputSource() = default;
    // Fills state for the frame about to run.
    virtual void Sample(InputState& state) = 0;
};

}  // namespace eng
