// The fallback view: a press on the square grabs it, moves carry it, a release drops it.
#include "app/web/FallbackView.h"

#include <algorithm>
#include <cmath>

#include <GLES3/gl3.h>

namespace app {

void FallbackView::SetSize(int width, int height) {
    eng::Vec2 canvas{static_cast<float>(width), static_cast<float>(height)};
    // A fifth of the width; a new canvas puts the square back in the middle.
    size_ = std::round(canvas.x * 0.2f);
    if (canvas != canvas_) centre_ = canvas * 0.5f;
    canvas_ = canvas;
}

void FallbackView::Render() {
    const eng::InputState& input = engine_.Input();
    if (input.pointerDown) {
        eng::Vec2 offset = glm::abs(input.pointerPosition - centre_);
        grabbed_ = offset.x <= size_ * 0.5f && offset.y <= size_ * 0.5f;
    }
    if (grabbed_ && input.pointerHeld && input.touchCount > 0) {
        centre_ += input.GetTouch(0).deltaPosition;
        centre_ = glm::clamp(centre_, eng::Vec2{0.0f}, canvas_);
    }
    if (input.pointerUp || !input.pointerHeld) grabbed_ = false;

    glViewport(0, 0, static_cast<int>(canvas_.x), static_cast<int>(canvas_.y));
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0x8F / 255.0f, 0xD3 / 255.0f, 1.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_SCISSOR_TEST);
    int half = static_cast<int>(size_ * 0.5f);
    glScissor(static_cast<int>(centre_.x) - half, static_cast<int>(centre_.y) - half, 2 * half, 2 * half);
    if (grabbed_)
        glClearColor(0x3E / 255.0f, 0x8E / 255.0f, 0x41 / 255.0f, 1.0f);
    else
        glClearColor(0x34 / 255.0f, 0xC7 / 255.0f, 0x59 / 255.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
}

}  // namespace app
