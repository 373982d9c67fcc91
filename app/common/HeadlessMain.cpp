// The headless run.
#include "app/common/HeadlessMain.h"

#include <cstdio>
#include <optional>
#include <string>

#include "app/common/Bot.h"
#include "app/common/GameSession.h"
#include "app/common/Report.h"
#include "engine/core/Log.h"
#include "engine/input/InputScript.h"
#include "engine/platform/HeadlessHost.h"

namespace app {
namespace {
ScreenshotFn screenshotter = nullptr;
}

void SetScreenshotter(ScreenshotFn fn) { screenshotter = fn; }

int RunHeadless(const AppOptions& options) {
    eng::InputScript script;
    if (!options.inputPath.empty()) {
        std::string error;
        if (!script.Load(options.inputPath, error)) {
            std::fprintf(stderr, "paperfall: %s\n", error.c_str());
            return 2;
        }
    }
    if (!options.screenshotPath.empty() && !screenshotter) {
        std::fprintf(stderr, "paperfall: this build cannot render offscreen; --screenshot is unavailable\n");
        return 2;
    }
    GameSession session(options);
    std::string error;
    if (!session.Start(error)) {
        std::fprintf(stderr, "paperfall: %s\n", error.c_str());
        return 2;
    }
    eng::HeadlessHost host(session.Engine(), session.Touches());
    host.SetScript(&script);
    if (!options.recordPath.empty() && !options.bot) {
        std::fprintf(stderr, "paperfall: --record needs --bot\n");
        return 2;
    }
    std::optional<Bot> bot;
    std::string recorded;
    if (options.bot) {
        bot.emplace(session.Engine(), session.Touches());
        if (!options.recordPath.empty()) bot->RecordInto(&recorded);
        host.SetHook([&](uint64_t frame) {
            bot->AfterFrame(frame);
            return true;
        });
    }
    uint64_t frames = options.frames.value_or(600);
    uint64_t ran = host.Run(frames);
    int code = 0;
    if (!options.screenshotPath.empty()) {
        if (!screenshotter(session, options, error)) {
            std::fprintf(stderr, "paperfall: screenshot failed: %s\n", error.c_str());
            eng::Log::Line("screenshot: %s", error.c_str());
            code = 1;
        }
    }
    if (!options.recordPath.empty()) {
        std::FILE* f = std::fopen(options.recordPath.c_str(), "wb");
        bool written = f && std::fwrite(recorded.data(), 1, recorded.size(), f) == recorded.size();
        if (f && std::fclose(f) != 0) written = false;
        if (!written) {
            std::fprintf(stderr, "paperfall: cannot write the bot's touches to %s\n", options.recordPath.c_str());
            code = 1;
        }
    }
    if (options.report) std::fputs(BuildReport(session, ran).c_str(), stdout);
    return code;
}

}  // namespace app
