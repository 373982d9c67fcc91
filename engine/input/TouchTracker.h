// Collects a platform's raw contact events between frames and samples them as the frame's touches.
#pragma once

#include <array>
#include <cstdint>

#include "engine/input/Input.h"

namespace eng {

// Collects raw contact events (finger or mouse) between frames and derives phases and movement.
// Desktop, web and scripted input all feed one of these.
class TouchTracker : public InputSource {
public:
    void Press(int32_t id, Vec2 position);
    void MoveTo(int32_t id, Vec2 position);
    void Release(int32_t id, Vec2 position);
    void Release(int32_t id);   // where it last was
    void ReleaseAll();
    void SetScreenSize(Vec2 size) { screenSize_ = size; }
    Vec2 ScreenSize() const { return screenSize_; }
    void SetSafeInsets(ScreenInsets insets) { safeInsets_ = insets; }
    ScreenInsets SafeInsets() const { return safeInsets_; }
    void Sample(InputState& state) override;

private:
    struct Contact {
        int32_t id = 0;
        Vec2 position{0.0f};
        Vec2 lastSampled{0.0f};
        bool down = false;         // currently pressed
        bool began = false;        // pressed since the last sample
        bool ended = false;        // released since the last sample
        bool used = false;
    };
    Contact* Find(int32_t id);
    std::array<Contact, InputState::MaxTouches> contacts_{};
    Vec2 screenSize_{1080.0f, 1920.0f};
    ScreenInsets safeInsets_;
    int primaryId_ = -1;
};

}  // namespace eng
