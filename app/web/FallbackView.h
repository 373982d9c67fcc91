// What the web page draws while the engine's renderer is not in the web build: the sky
// colour and one square that a finger or the mouse drags, drawn with scissored clears.
#pragma once

#include "engine/core/Engine.h"

namespace app {

class FallbackView final : public eng::Subsystem {
public:
    explicit FallbackView(eng::Engine& engine) : engine_(engine) {}
    void SetSize(int width, int height);
    void Render() override;
    // The square's centre in canvas pixels (origin bottom left).
    eng::Vec2 SquareCentre() const { return centre_; }
    float SquareSize() const { return size_; }

private:
    eng::Engine& engine_;
    eng::Vec2 centre_{0.0f};
    eng::Vec2 canvas_{0.0f};
    float size_ = 0.0f;
    bool grabbed_ = false;
};

}  // namespace app
