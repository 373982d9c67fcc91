// The headless run.
#include "app/common/HeadlessMain.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "app/common/Autoplay.h"
#include "app/common/Bot.h"
#include "app/common/DemoStoreMedium.h"
#include "app/common/GameSession.h"
#include "app/common/Recording.h"
#include "app/common/RecordingPlayer.h"
#include "app/common/RecordingWriter.h"
#include "app/common/Report.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/WavFile.h"
#include "engine/core/Log.h"
#include "engine/input/InputScript.h"
#include "engine/platform/HeadlessHost.h"

namespace app {
namespace {
ScreenshotFn screenshotter = nullptr;
constexpr float AudioOutSeconds = 20.0f;   // what --audio-out keeps of the run's sound

// Frames the autoplay may take: a day of game time a level, far beyond what one needs (level
// 20's runner takes about a quarter of an hour), since a level stuck for two minutes ends the
// run long before. At most the last frame a recording can name.
uint64_t AutoplayFrameCap(int levels) {
    return std::min<uint64_t>(static_cast<uint64_t>(levels) * 24 * 60 * 60 * 60, eng::InputScript::MaxFrame);
}

// --audio-out's file is made (empty) before the run, so a path that cannot be written stops
// the run at once rather than after it.
bool CanWrite(const std::string& path, std::string& error) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) {
        error = "cannot write the sound recording to " + path;
        return false;
    }
    std::fclose(f);
    return true;
}
}  // namespace

void SetScreenshotter(ScreenshotFn fn) { screenshotter = fn; }

int RunHeadless(const AppOptions& given) {
    AppOptions options = given;
    eng::InputScript script;
    Recording replay;
    if (!options.replayPath.empty()) {
        std::string error;
        if (!LoadRecording(options.replayPath, replay, error)) {
            std::fprintf(stderr, "paperfall: %s\n", error.c_str());
            return 2;
        }
        options.seed = replay.seed;
        options.frames = replay.frames;
    }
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
    std::string error;
    if (!options.audioOutPath.empty() && !CanWrite(options.audioOutPath, error)) {
        std::fprintf(stderr, "paperfall: %s\n", error.c_str());
        return 2;
    }
    GameSession session(options, nullptr, nullptr, options.demoStore ? std::make_unique<DemoStoreMedium>() : nullptr);
    if (!options.audioOutPath.empty())
        if (eng::AudioSystem* audio = eng::AudioSystem::Of(session.Engine()))
            audio->HeadlessOutput().RecordFirst(AudioOutSeconds);
    if (!session.Start(error)) {
        std::fprintf(stderr, "paperfall: %s\n", error.c_str());
        return 2;
    }
    eng::HeadlessHost host(session.Engine(), session.Touches());
    host.SetScript(&script);
    std::optional<Bot> bot;
    std::string recorded;
    if (options.bot) {
        bot.emplace(session.Engine(), session.Touches(),
                    options.botLikeAPerson ? Bot::Style::Person(options.seed) : Bot::Style::Expert());
        if (!options.recordPath.empty()) bot->RecordInto(&recorded);
        host.SetHook([&](uint64_t frame) {
            bot->AfterFrame(frame);
            return true;
        });
    }
    std::optional<Autoplay> autoplay;
    RecordingWriter writer;
    if (options.autoplay) {
        autoplay.emplace(session.Engine(), session.Touches(), options.levels, options.seed);
        autoplay->PrintTo(stdout);
        if (!options.recordPath.empty()) autoplay->RecordInto(&writer);
        host.SetHook([&](uint64_t frame) { return autoplay->AfterFrame(frame); });
    }
    // A recording plays event by event: the touches sampled by the next frame are fed after
    // each frame, as the autoplay made them.
    std::optional<RecordingPlayer> player;
    if (!options.replayPath.empty()) {
        player.emplace(replay.touches);
        player->Feed(session.Engine().GetTime().frameCount + 1, session.Touches());
        host.SetHook([&](uint64_t frame) {
            player->Feed(frame + 1, session.Touches());
            return true;
        });
    }
    // The autoplay runs until its levels are played; --frames caps it.
    uint64_t frames = options.frames.value_or(options.autoplay ? AutoplayFrameCap(options.levels) : 600);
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
        if (autoplay)
            recorded = RecordingText({GameVersion, options.seed, ran, options.levels, writer.Events(), writer.Body()});
        bool written = f && std::fwrite(recorded.data(), 1, recorded.size(), f) == recorded.size();
        if (f && std::fclose(f) != 0) written = false;
        if (!written) {
            std::fprintf(stderr, "paperfall: cannot write the bot's touches to %s\n", options.recordPath.c_str());
            code = 1;
        }
    }
    if (!options.audioOutPath.empty()) {
        eng::AudioSystem* audio = eng::AudioSystem::Of(session.Engine());
        const eng::CountingAudioOutput* out = audio ? &audio->HeadlessOutput() : nullptr;
        if (!out || !eng::WriteWav(options.audioOutPath, out->Recording(), out->SampleRate(), error)) {
            std::fprintf(stderr, "paperfall: sound recording failed: %s\n", out ? error.c_str() : "no audio layer");
            code = 1;
        } else {
            eng::Log::Line("audio: %.1f s written to %s", static_cast<double>(out->Recording().size()) / out->SampleRate(),
                           options.audioOutPath.c_str());
        }
    }
    if (autoplay && autoplay->LevelsCompleted() < options.levels) {
        std::fprintf(stderr, "paperfall: the autoplay completed %d of %d levels%s\n", autoplay->LevelsCompleted(),
                     options.levels, autoplay->Stuck() ? " (stuck; see the log)" : "");
        code = 1;
    }
    if (options.report) std::fputs(BuildReport(session, ran).c_str(), stdout);
    if (!session.End()) code = 1;   // changes a full disk kept from the save are lost (said on stderr)
    return code;
}

}  // namespace app
