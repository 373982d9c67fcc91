// The surfaceless EGL context: Mesa's EGL_PLATFORM_SURFACELESS_MESA display (no X, no
// Wayland), a GL 3.3 core context made current without a surface, and an FBO to draw into.
#include "engine/platform/desktop/OffscreenHost.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <cstdio>
#include <future>
#include <mutex>

#include "engine/core/Log.h"
#include "engine/render/GlApi.h"

#ifndef EGL_PLATFORM_SURFACELESS_MESA
#define EGL_PLATFORM_SURFACELESS_MESA 0x31DD
#endif

namespace eng {
namespace {
std::string EglError() {
    char text[32];
    std::snprintf(text, sizeof text, "EGL error 0x%04X", static_cast<unsigned>(eglGetError()));
    return text;
}

// The driver loading started by LoadDriverAhead; its future waits for it even at exit.
std::mutex driverMutex;
std::future<void> driverLoading;

EGLDisplay SurfacelessDisplay() {
    auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    return getPlatformDisplay ? getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr)
                              : EGL_NO_DISPLAY;
}

void WaitForDriver() {
    std::lock_guard<std::mutex> lock(driverMutex);
    if (driverLoading.valid()) driverLoading.wait();
}
}  // namespace

void OffscreenHost::LoadDriverAhead() {
    std::lock_guard<std::mutex> lock(driverMutex);
    if (driverLoading.valid()) return;
    // Initialising the display loads the driver; Open initialises it again, which then costs
    // nothing. Failures are Open's to report.
    driverLoading = std::async(std::launch::async, [] {
        EGLDisplay display = SurfacelessDisplay();
        EGLint major = 0, minor = 0;
        if (display != EGL_NO_DISPLAY) eglInitialize(display, &major, &minor);
    });
}

struct OffscreenHost::Impl {
    EGLDisplay display = EGL_NO_DISPLAY;
    EGLContext context = EGL_NO_CONTEXT;
    GLuint fbo = 0, color = 0, depth = 0;
    int width = 0, height = 0;
};

OffscreenHost::OffscreenHost() : impl_(std::make_unique<Impl>()) {}
OffscreenHost::~OffscreenHost() { Close(); }

bool OffscreenHost::Open(int width, int height, std::string& error) {
    Close();
    Impl& s = *impl_;
    auto fail = [&](std::string why) {
        error = std::move(why);
        Log::Line("offscreen: %s", error.c_str());
        Close();
        return false;
    };
    if (width <= 0 || height <= 0) return fail("bad size " + std::to_string(width) + " x " + std::to_string(height));
    WaitForDriver();
    if (!eglGetProcAddress("eglGetPlatformDisplayEXT"))
        return fail("EGL has no eglGetPlatformDisplayEXT (is Mesa's EGL installed?)");
    s.display = SurfacelessDisplay();
    if (s.display == EGL_NO_DISPLAY) return fail("no surfaceless EGL display");
    EGLint major = 0, minor = 0;
    if (!eglInitialize(s.display, &major, &minor)) {
        s.display = EGL_NO_DISPLAY;
        return fail("eglInitialize failed (" + EglError() + ")");
    }
    if (!eglBindAPI(EGL_OPENGL_API)) return fail("EGL cannot bind the desktop GL API");
    const EGLint configAttribs[] = {EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT, EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    // Surfaceless displays may offer no config at all; a context without one is fine then.
    if (!eglChooseConfig(s.display, configAttribs, &config, 1, &count) || count == 0) config = nullptr;
    const EGLint contextAttribs[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 3,
                                     EGL_CONTEXT_OPENGL_PROFILE_MASK, EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT, EGL_NONE};
    s.context = eglCreateContext(s.display, config, EGL_NO_CONTEXT, contextAttribs);
    if (s.context == EGL_NO_CONTEXT) return fail("cannot create a GL 3.3 core context (" + EglError() + ")");
    if (!eglMakeCurrent(s.display, EGL_NO_SURFACE, EGL_NO_SURFACE, s.context))
        return fail("cannot make the context current without a surface");

    glGenFramebuffers(1, &s.fbo);
    glGenRenderbuffers(1, &s.color);
    glGenRenderbuffers(1, &s.depth);
    glBindRenderbuffer(GL_RENDERBUFFER, s.color);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, s.depth);
    // Depth only, as floats, as the phone page's context has no stencil either: nothing draws
    // with one, and a software GL tests and writes a float depth without packing it beside one.
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT32F, width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, s.fbo);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, s.color);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, s.depth);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) return fail("the offscreen framebuffer is incomplete");
    s.width = width;
    s.height = height;
    return true;
}

void OffscreenHost::Close() {
    Impl& s = *impl_;
    if (s.context != EGL_NO_CONTEXT) {
        if (s.fbo) {
            glDeleteFramebuffers(1, &s.fbo);
            glDeleteRenderbuffers(1, &s.color);
            glDeleteRenderbuffers(1, &s.depth);
        }
        eglMakeCurrent(s.display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        eglDestroyContext(s.display, s.context);
    }
    // The display stays initialised: EGL displays are shared by the whole process.
    s = Impl{};
}

int OffscreenHost::Width() const { return impl_->width; }
int OffscreenHost::Height() const { return impl_->height; }
uint32_t OffscreenHost::Framebuffer() const { return impl_->fbo; }

}  // namespace eng
