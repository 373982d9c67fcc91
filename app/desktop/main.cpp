// paperfall: the desktop entry point. Opens the game window, or runs headless with --headless
// (and when no window can be opened). --screenshot renders the last headless frame offscreen.
#include <cstdio>
#include <functional>
#include <memory>

#include "app/common/AppOptions.h"
#include "app/common/Autoplay.h"
#include "app/common/DemoStoreMedium.h"
#include "app/common/GameSession.h"
#include "app/common/HeadlessMain.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/OpenAlOutput.h"
#include "engine/core/Log.h"
#include "engine/platform/desktop/OffscreenHost.h"
#include "engine/platform/desktop/WindowHost.h"
#include "engine/render/PngWriter.h"
#include "engine/render/RenderSystem.h"

namespace {

// Draws the session's current frame into a surfaceless EGL framebuffer and writes it as a PNG.
bool OffscreenScreenshot(app::GameSession& session, const app::AppOptions& options, std::string& error) {
    eng::OffscreenHost host;
    if (!host.Open(options.width, options.height, error)) return false;
    eng::RenderSystem renderer(session.Engine());
    if (!renderer.Initialize(error)) return false;
    renderer.SetTarget(options.width, options.height, host.Framebuffer());
    renderer.Render();
    eng::Image frame;
    bool ok = renderer.ReadPixels(frame);
    renderer.Shutdown();
    if (!ok) {
        error = "cannot read the frame back";
        return false;
    }
    if (!eng::WritePng(frame, options.screenshotPath, error)) return false;
    eng::Log::Line("screenshot: %s (%d x %d)", options.screenshotPath.c_str(), frame.width, frame.height);
    return true;
}

// Starts the session and plays it in a window with the speakers on: `play` runs the frames.
// Returns false (with the reason) when no window could be opened, before any frame ran, so the
// caller can fall back to a headless run; a session that does not start ends with exit code 2.
bool PlayInWindow(app::GameSession& session, const app::AppOptions& options, int& exitCode, std::string& reason,
                  const std::function<void(eng::WindowHost&)>& play) {
    std::string error;
    if (!session.Start(error)) {
        std::fprintf(stderr, "paperfall: %s\n", error.c_str());
        exitCode = 2;
        return true;
    }
    eng::WindowHost window(session.Engine(), session.Touches());
    if (!window.Open(options.width, options.height, "Paperfall", reason)) return false;
    // The speakers; without a sound device the game logs one line and plays on silently.
    eng::OpenAlOutput speakers;
    eng::AudioSystem* audio = session.Engine().Find<eng::AudioSystem>();
    if (audio) audio->UseOutput(speakers);
    play(window);
    if (audio) audio->UseHeadlessOutput();
    window.Close();
    exitCode = session.End() ? 0 : 1;   // 1: changes a full disk kept from the save are lost
    return true;
}

// The windowed run.
bool RunWindow(const app::AppOptions& options, int& exitCode, std::string& reason) {
    app::GameSession session(options);
    return PlayInWindow(session, options, exitCode, reason,
                        [&](eng::WindowHost& window) { window.Run(options.frames.value_or(0)); });
}

// Attract mode: the game plays itself in the window, from a new player's first level on a store
// of its own that keeps nothing, until the player clicks. That click is the demo's alone (it
// presses nothing in the game); the demo's window closes and the player's own game opens on
// the player's save. Returns false (with the reason) when no window could be opened; handedOver
// tells whether the player clicked, rather than closing the window.
bool RunAttract(const app::AppOptions& options, int& exitCode, std::string& reason, bool& handedOver) {
    handedOver = false;
    app::GameSession session(options, nullptr, nullptr, std::make_unique<app::DemoStoreMedium>());
    return PlayInWindow(session, options, exitCode, reason, [&](eng::WindowHost& window) {
        // Without --levels the demo plays on until the player comes.
        const int levels = options.levelsGiven ? options.levels : 100000;
        app::Autoplay autoplay(session.Engine(), session.Touches(), levels, options.seed);
        window.SetPressHandler([&] {
            handedOver = true;
            return true;
        });
        // The autoplay's touches are timed in frames, made at 60 a second: a window that draws
        // hundreds a second (vsync not honoured) would make its swipes too quick for the blade.
        window.SetMaxFrameRate(60.0);
        eng::Log::Line("attract mode: the game plays itself until a click");
        window.Run(options.frames.value_or(0), [&](uint64_t frame) {
            if (!autoplay.AfterFrame(frame)) window.Stop();
        });
        if (handedOver) eng::Log::Line("attract mode: a click after %d levels; the game is the player's", autoplay.LevelsCompleted());
        else if (autoplay.Stuck() || autoplay.LevelsCompleted() >= levels) handedOver = true;   // the demo is over: the game is the player's
    });
}

}  // namespace

int main(int argc, char** argv) {
    app::AppOptions options;
    std::string error;
    if (!app::ParseOptions(argc, argv, options, error)) {
        std::fprintf(stderr, "paperfall: %s\n", error.c_str());
        return 2;
    }
    if (options.help) {
        std::fputs(app::HelpText().c_str(), stdout);
        return 0;
    }
    app::SetScreenshotter(OffscreenScreenshot);
    // The GL driver loads while the game starts and plays its frames.
    if (options.headless && !options.screenshotPath.empty()) eng::OffscreenHost::LoadDriverAhead();
    if (!options.headless) {
        int code = 0;
        std::string reason;
        bool handedOver = false;
        if (options.autoplay) {
            if (!RunAttract(options, code, reason, handedOver)) {
                // Still a demo: on a store of its own, never the player's save.
                std::fprintf(stderr, "paperfall: %s; the demo plays headless instead, on a store that keeps nothing\n",
                             reason.c_str());
                options.headless = true;
                options.demoStore = true;
                return app::RunHeadless(options);
            }
            if (!handedOver || code != 0) return code;
            // The player's own game, as a plain start.
            options.autoplay = false;
            options.frames.reset();
            options.freshStore.clear();   // the demo's; the player's save is never seeded
        }
        if (RunWindow(options, code, reason)) return code;
        std::fprintf(stderr, "paperfall: %s; running headless instead (--headless)\n", reason.c_str());
        options.headless = true;
    }
    return app::RunHeadless(options);
}
