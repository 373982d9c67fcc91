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
    // Starts loading the GL driver on a thread of its own (Mesa's eglInitialize takes 30 to
    // 60 ms), for a process that knows early that it will draw offscreen: its start-up goes on
    // meanwhile, and Open waits for the driver. A second call does nothing.
    static void LoadDriverAhead();
    void Close();
    int Width() const;
    int Height() const;
    // The framebuffer to hand to RenderSystem::SetTarget.
    uint32_t Framebuffer() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace eng
