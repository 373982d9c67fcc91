// The browser frame loop, canvas sizing and the hidden-page pause.
#include "engine/platform/web/WebHost.h"

#include <algorithm>
#include <cmath>

#include <GLES3/gl3.h>
#include <emscripten.h>
#include <emscripten/html5.h>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"

namespace eng {
namespace {

void OnFrame(void* user) { static_cast<WebHost*>(user)->Frame(); }

// The user pointer is the host given at registration. EM_FALSE says the event was not consumed, so
// the browser's own handling goes on.
EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* e, void* user) {
    static_cast<WebHost*>(user)->VisibilityChanged(e->hidden != 0);
    return EM_FALSE;
}

EM_BOOL OnBlur(int, const EmscriptenFocusEvent*, void* user) {
    static_cast<WebHost*>(user)->FocusLost();
    return EM_FALSE;
}

EM_BOOL OnResize(int, const EmscriptenUiEvent*, void* user) {
    static_cast<WebHost*>(user)->Resized();
    return EM_FALSE;
}

EM_BOOL OnOrientation(int, const EmscriptenOrientationChangeEvent*, void* user) {
    static_cast<WebHost*>(user)->Resized();
    return EM_FALSE;
}

// What the screen's edges hide (a notch, a status bar, a home bar), CSS pixels from each edge
// (left, top, right, bottom), as the page's Module.safeAreaInsets() reports them; zeros when
// the page has no such function or it answers nonsense.
EM_JS(void, PfSafeAreaInsets, (float* out), {
    var v = [0, 0, 0, 0];
    try {
        if (typeof Module.safeAreaInsets === "function") {
            var got = Module.safeAreaInsets();
            for (var i = 0; i < 4; i++) {
                // A missing entry turns into NaN; NaN, infinite and negative values all fail the
                // test below and count as 0.
                var n = Number(got && got[i]);
                v[i] = isFinite(n) && n > 0 ? n : 0;
            }
        }
    } catch (e) {
    }
    for (var j = 0; j < 4; j++) HEAPF32[(out >> 2) + j] = v[j];
});

// The page (and tests) can tell when the first frame is on screen.
EM_JS(void, PfMarkFirstFrame, (), {
    Module.firstFrameMs = performance.now();
    if (typeof Module.onFirstFrame === "function") Module.onFirstFrame(Module.firstFrameMs);
});

}  // namespace

// The browser callbacks keep this raw pointer, so the host must stay at one address until the
// destructor takes them back. canvas_ is declared before input_ and so already holds the selector
// when input_ is built from it; swapping the two members would break that.
WebHost::WebHost(Engine& engine, TouchTracker& touches, std::string canvasSelector)
    : engine_(engine), touches_(touches), canvas_(std::move(canvasSelector)), input_(touches, canvas_) {
    emscripten_set_visibilitychange_callback(this, EM_FALSE, OnVisibility);
    emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_FALSE, OnResize);
    emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_FALSE, OnBlur);
    // Not every browser has orientation events; resize covers those.
    emscripten_set_orientationchange_callback(this, EM_FALSE, OnOrientation);
}

WebHost::~WebHost() {
    // The loop stops first, so no frame can reach a host that is being torn down; the GL context
    // goes last.
    emscripten_cancel_main_loop();
    emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, nullptr);
    emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, nullptr);
    emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, nullptr);
    emscripten_set_orientationchange_callback(nullptr, EM_FALSE, nullptr);
    if (glContext_) emscripten_webgl_destroy_context(static_cast<EMSCRIPTEN_WEBGL_CONTEXT_HANDLE>(glContext_));
}

bool WebHost::CreateGlContext() {
    EmscriptenWebGLContextAttributes attrs;
    emscripten_webgl_init_context_attributes(&attrs);
    attrs.majorVersion = 2;
    attrs.minorVersion = 0;
    attrs.alpha = EM_FALSE;
    attrs.depth = EM_TRUE;
    attrs.stencil = EM_FALSE;
    attrs.antialias = EM_TRUE;
    attrs.powerPreference = EM_WEBGL_POWER_PREFERENCE_HIGH_PERFORMANCE;
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = emscripten_webgl_create_context(canvas_.c_str(), &attrs);
    // Valid handles are positive; zero or a negative value is an error code, which the log line
    // prints.
    if (context <= 0) {
        Log::Line("web: this browser cannot make a WebGL 2 context on %s (error %d)", canvas_.c_str(),
                  static_cast<int>(context));
        return false;
    }
    if (emscripten_webgl_make_context_current(context) != EMSCRIPTEN_RESULT_SUCCESS) {
        Log::Line("web: cannot make the WebGL 2 context current");
        // glContext_ is not set yet, so the destructor would not free this context.
        emscripten_webgl_destroy_context(context);
        return false;
    }
    glContext_ = static_cast<intptr_t>(context);
    return true;
}

void WebHost::SetResizeHandler(std::function<void(int, int)> handler) { onResize_ = std::move(handler); }

void WebHost::SetHiddenHandler(std::function<void()> handler) { onHidden_ = std::move(handler); }

// Sizing comes first, so the resize handler has run before the first tick; set that handler before
// calling this. A rate of 0 means the browser's animation frames, and EM_FALSE makes the call
// return, so the host must outlive the caller's stack frame.
void WebHost::Start() {
    ApplyCanvasSize();
    resetClock_ = true;
    emscripten_set_main_loop_arg(OnFrame, this, 0, EM_FALSE);
}

void WebHost::ApplyCanvasSize() {
    resizePending_ = false;
    double cssWidth = 0.0, cssHeight = 0.0;
    emscripten_get_element_css_size(canvas_.c_str(), &cssWidth, &cssHeight);
    double ratio = emscripten_get_device_pixel_ratio();
    // Written as a negated test so that NaN falls back to 1 as well.
    if (!(ratio > 0.0)) ratio = 1.0;
    // A 360 x 640 CSS box at ratio 3 gives a 1080 x 1920 buffer. The floor of 1 covers a canvas
    // that has no layout size yet.
    int width = std::max(1, static_cast<int>(std::lround(cssWidth * ratio)));
    int height = std::max(1, static_cast<int>(std::lround(cssHeight * ratio)));
    // A turn of the phone moves the notch: the insets are read again on every resize.
    float insets[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    PfSafeAreaInsets(insets);
    const float pixels = static_cast<float>(ratio);
    // CSS pixels become drawing-buffer pixels: an inset of 47 at ratio 3 is 141. This stays above
    // the early return because the insets can change while the size does not.
    touches_.SetSafeInsets({insets[0] * pixels, insets[1] * pixels, insets[2] * pixels, insets[3] * pixels});
    // width_ and height_ start at 0 and the new sizes are at least 1, so the first call always
    // goes through.
    if (width == width_ && height == height_) return;
    width_ = width;
    height_ = height;
    emscripten_set_canvas_element_size(canvas_.c_str(), width, height);
    touches_.SetScreenSize({static_cast<float>(width), static_cast<float>(height)});
    // The scale comes from the rounded width, not from ratio, so it matches the real buffer; 1
    // stands in when the box has no width.
    input_.SetCanvasMetrics(static_cast<float>(height), cssWidth > 0.0 ? static_cast<float>(width / cssWidth) : 1.0f);
    if (onResize_) onResize_(width, height);
}

void WebHost::Frame() {
    if (paused_) return;
    // Resize events only set the flag. Setting a canvas size clears its contents, so it is done
    // here, right before the tick that draws again.
    if (resizePending_) ApplyCanvasSize();
    double now = emscripten_get_now();
    float dt = ResumeFrameTime;
    // A 16 ms gap gives 0.016; a 200 ms stall is cut to 0.05; a clock that steps back gives 0.
    if (!resetClock_) dt = std::clamp(static_cast<float>((now - lastFrameMs_) / 1000.0), 0.0f, MaxFrameTime);
    resetClock_ = false;
    lastFrameMs_ = now;
    engine_.Tick(dt);
    if (probeWanted_) {
        probeWanted_ = false;
        unsigned char rgba[4] = {0, 0, 0, 0};
        // Read inside the same callback as the drawing: a WebGL buffer that is not preserved may
        // be cleared once the browser has shown it.
        glReadPixels(probeX_, probeY_, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
        // Each channel is widened to 64 bits before the shift, so opaque red becomes 0xFF0000FF as
        // a positive number and no colour can equal the -1 that means not read yet.
        probed_ = (int64_t{rgba[0]} << 24) | (int64_t{rgba[1]} << 16) | (int64_t{rgba[2]} << 8) | rgba[3];
    }
    if (!firstFrameDone_) {
        firstFrameDone_ = true;
        PfMarkFirstFrame();
    }
}

void WebHost::VisibilityChanged(bool hidden) {
    // A repeated event with the same state stops here, so the handlers below run once per change.
    if (hidden == paused_) return;
    paused_ = hidden;
    if (hidden) {
        emscripten_pause_main_loop();
        input_.ReleaseAll();
        // Runs before the log flush, so lines the handler writes are there to be flushed.
        if (onHidden_) onHidden_();
        if (AudioSystem* audio = engine_.Find<AudioSystem>()) audio->Pause();
        Log::Flush();
        Log::Line("web: page hidden, game paused");
    } else {
        // The next frame then takes ResumeFrameTime instead of measuring the time spent hidden.
        // The size is checked again too, as the window may have changed meanwhile.
        resetClock_ = true;
        resizePending_ = true;
        emscripten_resume_main_loop();
        if (AudioSystem* audio = engine_.Find<AudioSystem>()) audio->Resume();
        Log::Line("web: page shown, game resumed");
    }
}

void WebHost::ProbePixel(int x, int y) {
    probeX_ = x;
    probeY_ = y;
    // Clears the old answer so it cannot be taken for the new one. A second request before the
    // next frame replaces the first, and while the page is hidden the answer stays -1.
    probed_ = -1;
    probeWanted_ = true;
}

}  // namespace eng
