// Rendering without any display: a GL context from Mesa's surfaceless EGL platform and a
// framebuffer object to draw into. Used for screenshots, tests and benchmarks.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace eng {

class OffscreenHost {
public:
    OffscreenHost();
    ~OffscreenHost();
    OffscreenHost(const OffscreenHost&) = delete;
    OffscreenHost& operator=(const OffscreenHost&) = delete;

    // Makes a context current and a width x height colour + depth framebuffer. False with a
    // one-line reason in error (no EGL, no surfaceless platform, no context).
    bool Open(int width, int height, std::string& error);
    void Close();
    bool IsOpen() const;
    int Width() const;
    int Height() const;
    // The framebuffer to hand to RenderSystem::SetTarget.
    uint32_t Framebuffer() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace eng
