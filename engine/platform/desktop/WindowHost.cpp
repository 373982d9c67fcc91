// The GLFW window and its frame loop. The mouse's left button is touch 0: GLFW reports window
// coordinates from the top left, y down; the game wants framebuffer pixels from the bottom
// left, y up, so positions are scaled by the framebuffer/window ratio and flipped.
#include "engine/platform/desktop/WindowHost.h"

#include <GLFW/glfw3.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "engine/audio/AudioSystem.h"
#include "engine/frame/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/TouchTracker.h"
#include "engine/platform/desktop/FramePacer.h"
#include "engine/platform/desktop/MouseTouch.h"
#include "engine/render/RenderSystem.h"

namespace eng {
namespace {
// Opens a GLFW window with a GL 3.3 core context, registers the renderer as an engine subsystem,
// and runs the loop that ticks and shows frames. Run does nothing until Open has succeeded, and
// Close takes everything down again. Button events come through a callback while Run polls or
// waits, so they reach the touch tracker before the next tick unless the press handler takes them.
// That handler and Stop end the loop through one shared flag.
std::string lastGlfwError;
// The text is copied because GLFW guarantees its string only until the callback returns or another
// error occurs.
void OnGlfwError(int, const char* description) { lastGlfwError = description ? description : "unknown GLFW error"; }
}  // namespace

// Taken as the program loads (static initialisation runs before main): the game's start.
const std::chrono::steady_clock::time_point processStart = std::chrono::steady_clock::now();

struct WindowHost::Impl {
    Engine& engine;
    TouchTracker& touches;
    GLFWwindow* window = nullptr;
    std::unique_ptr<RenderSystem> renderer;
    bool glfwStarted = false;
    MouseTouch mouse;
    std::function<bool()> pressHandler;
    bool stopRequested = false;   // the press handler took a press
    double minFrameTime = 0.0;    // seconds; 0: no cap
    std::chrono::steady_clock::time_point opened;   // when Open began: the first frame's log line counts from it

    Impl(Engine& e, TouchTracker& t) : engine(e), touches(t), mouse(t) {}

    Vec2 MouseInPixels() const {
        double x = 0, y = 0;
        glfwGetCursorPos(window, &x, &y);
        int ww = 1, wh = 1, fw = 1, fh = 1;
        glfwGetWindowSize(window, &ww, &wh);
        glfwGetFramebufferSize(window, &fw, &fh);
        return WindowHost::CursorToScreen(Vec2(static_cast<float>(x), static_cast<float>(y)),
                                          Vec2(static_cast<float>(ww), static_cast<float>(wh)),
                                          Vec2(static_cast<float>(fw), static_cast<float>(fh)));
    }
};

WindowHost::WindowHost(Engine& engine, TouchTracker& touches) : impl_(std::make_unique<Impl>(engine, touches)) {}

WindowHost::~WindowHost() { Close(); }

bool WindowHost::Open(int width, int height, const std::string& title, std::string& error) {
    Impl& s = *impl_;
    s.opened = std::chrono::steady_clock::now();
    glfwSetErrorCallback(OnGlfwError);
    if (!glfwInit()) {
        error = "cannot open a window: " + (lastGlfwError.empty() ? std::string("GLFW failed to start") : lastGlfwError);
        Log::Line("window: %s", error.c_str());
        return false;
    }
    s.glfwStarted = true;
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 3);
    glfwWindowHint(GLFW_OPENGL_PROFILE, GLFW_OPENGL_CORE_PROFILE);
    glfwWindowHint(GLFW_OPENGL_FORWARD_COMPAT, GLFW_TRUE);
    glfwWindowHint(GLFW_RESIZABLE, GLFW_TRUE);
    s.window = glfwCreateWindow(width, height, title.c_str(), nullptr, nullptr);
    if (!s.window) {
        error = "cannot open a window: " + (lastGlfwError.empty() ? std::string("no GL 3.3 core context") : lastGlfwError);
        Log::Line("window: %s", error.c_str());
        Close();
        return false;
    }
    // The button callback is a captureless lambda, so it finds the Impl through this pointer; the
    // unique_ptr keeps the Impl at one address while the window lives.
    glfwSetWindowUserPointer(s.window, &s);
    glfwSetMouseButtonCallback(s.window, [](GLFWwindow* w, int button, int action, int) {
        if (button != GLFW_MOUSE_BUTTON_LEFT || action == GLFW_REPEAT) return;
        auto* impl = static_cast<Impl*>(glfwGetWindowUserPointer(w));
        if (action == GLFW_PRESS && !impl->stopRequested && impl->pressHandler && impl->pressHandler()) {
            impl->stopRequested = true;
            return;
        }
        // The release of a press that was taken stays away from the game too.
        if (impl->stopRequested) return;
        impl->mouse.ButtonChanged(action == GLFW_PRESS, impl->MouseInPixels());
    });
    glfwMakeContextCurrent(s.window);
    // The swap interval applies to the current context, so this must follow
    // glfwMakeContextCurrent. Where the driver ignores it, the FramePacer in Run takes over.
    glfwSwapInterval(1);
    s.renderer = std::make_unique<RenderSystem>(s.engine);
    if (!s.renderer->Initialize(error)) {
        error = "the renderer cannot start: " + error;
        Close();
        return false;
    }
    s.renderer->WarmUpStates();
    s.renderer->PaintImagesAhead();
    s.engine.AddSubsystem(*s.renderer);
    Log::Line("window: %d x %d, %s", width, height, s.renderer->ContextDescription().c_str());
    return true;
}

uint64_t WindowHost::Run(uint64_t maxFrames, std::function<void(uint64_t)> afterFrame) {
    Impl& s = *impl_;
    if (!s.window) return 0;
    uint64_t frames = 0;
    double last = glfwGetTime();
    // Cleared on entry so that Run can be called again after a stop; a Stop made before Run
    // therefore has no effect.
    s.stopRequested = false;
    const GLFWvidmode* mode = glfwGetVideoMode(glfwGetPrimaryMonitor());
    FramePacer pacer(mode ? mode->refreshRate : 0.0);
    while (!glfwWindowShouldClose(s.window) && !s.stopRequested && (maxFrames == 0 || frames < maxFrames)) {
        // Under a frame-rate cap the rest of the frame is waited out, taking events meanwhile.
        for (double early = s.minFrameTime - (glfwGetTime() - last); early > 0.0 && !s.stopRequested;
             early = s.minFrameTime - (glfwGetTime() - last))
            glfwWaitEventsTimeout(early);
        glfwPollEvents();
        int fw = 1, fh = 1;
        glfwGetFramebufferSize(s.window, &fw, &fh);
        AudioSystem* audio = s.engine.Find<AudioSystem>();
        if (fw <= 0 || fh <= 0) {   // minimised: keep the game clock still, and its sound
            if (audio) audio->Pause();
            glfwWaitEvents();
            // Time spent minimised is dropped here, so it does not reach the next tick's dt; such
            // a pass does not count as a frame either.
            last = glfwGetTime();
            continue;
        }
        if (audio && audio->IsPaused()) audio->Resume();
        s.touches.SetScreenSize(Vec2(static_cast<float>(fw), static_cast<float>(fh)));
        s.renderer->SetTarget(fw, fh, 0);
        s.mouse.FrameCursor(s.MouseInPixels());

        double now = glfwGetTime();
        // A stall of 0.25 s gives the engine 0.1 s; the rest is lost to the game, since last moves
        // on to now regardless.
        float dt = std::clamp(static_cast<float>(now - last), 0.0f, MaxFrameTime);
        last = now;
        s.engine.Tick(dt);   // the renderer draws in the engine's render step
        ++frames;
        // Runs before the swap, while the back buffer still holds this frame; after the swap its
        // contents are undefined.
        if (afterFrame) afterFrame(frames);
        glfwSwapBuffers(s.window);
        if (frames == 1) {
            const auto now = std::chrono::steady_clock::now();
            Log::Line("window: the first frame shown %.0f ms after the window was asked for, %.0f ms after the game started",
                      std::chrono::duration<double, std::milli>(now - s.opened).count(),
                      std::chrono::duration<double, std::milli>(now - processStart).count());
        }
        const bool wasPacing = pacer.IsPacing();
        // The clock is read just after the swap, so a swap that waits shows up as a long gap
        // between calls. At 60 Hz the period is 16.7 ms, and thirty gaps in a row under 8.3 ms
        // turn pacing on.
        const double wait = pacer.AfterSwap(glfwGetTime());
        if (pacer.IsPacing() && !wasPacing)
            Log::Line("window: the display does not pace the swaps; frames are paced to %.0f a second",
                      1.0 / pacer.Period());
        if (wait > 0.0) std::this_thread::sleep_for(std::chrono::duration<double>(wait));
        if (frames % 300 == 0) Log::Flush();
    }
    // Once a stop is requested the button callback drops releases, so a button still held is let
    // go here; otherwise touch 0 would stay down after the loop ends.
    s.mouse.LetGo();
    return frames;
}

Vec2 WindowHost::CursorToScreen(Vec2 cursor, Vec2 windowSize, Vec2 framebufferSize) {
    // A window size of 0 is raised to 1 to keep the division finite.
    Vec2 scale = framebufferSize / glm::max(windowSize, Vec2(1.0f));
    // With an 800 x 600 window and a 1600 x 1200 framebuffer the scale is 2, so cursor (100, 50)
    // becomes (200, 1100).
    return Vec2(cursor.x * scale.x, framebufferSize.y - cursor.y * scale.y);
}

RenderSystem* WindowHost::Renderer() { return impl_->renderer.get(); }

void WindowHost::SetPressHandler(std::function<bool()> handler) { impl_->pressHandler = std::move(handler); }

void WindowHost::Stop() { impl_->stopRequested = true; }

void WindowHost::SetMaxFrameRate(double framesPerSecond) {
    // A rate of 50 gives 0.02 s: if 0.005 s have passed since the last tick began, Run waits 0.015
    // s, working out the remainder again whenever an event wakes it early.
    impl_->minFrameTime = framesPerSecond > 0.0 ? 1.0 / framesPerSecond : 0.0;
}

// The order matters: the renderer leaves the engine before it is destroyed, and shuts down with
// its context current, before the window takes that context away. Each step clears what it
// released, so a repeated call, such as the destructor's after a failed Open, finds nothing left
// to do.
void WindowHost::Close() {
    Impl& s = *impl_;
    if (s.renderer) {
        s.engine.RemoveSubsystem(*s.renderer);
        if (s.window) {
            glfwMakeContextCurrent(s.window);
            s.renderer->Shutdown();
        }
        s.renderer.reset();
    }
    if (s.window) glfwDestroyWindow(s.window);
    s.window = nullptr;
    if (s.glfwStarted) glfwTerminate();
    s.glfwStarted = false;
}

}  // namespace eng
