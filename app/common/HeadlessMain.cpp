// The headless run.
#include "app/common/HeadlessMain.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include <fcntl.h>
#include <unistd.h>

#include "app/common/Autoplay.h"
#include "app/common/Bot.h"
#include "app/common/DemoStoreMedium.h"
#include "app/common/GameSession.h"
#include "app/common/OutputPaths.h"
#include "app/common/Recording.h"
#include "app/common/RecordingPlayer.h"
#include "app/common/RecordingWriter.h"
#include "app/common/Report.h"
#include "app/common/UiDump.h"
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

// Opens an output for writing without ever waiting: a named pipe put at the path since the
// command line was checked, with no reader, fails at once instead of holding the run for ever.
std::FILE* OpenOutput(const std::string& path) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NONBLOCK, 0644);
    if (fd < 0) return nullptr;
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    std::FILE* f = ::fdopen(fd, "wb");
    if (!f) ::close(fd);
    return f;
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
        // The recording's own length, or less where --frames caps it.
        options.seed = replay.seed;
        options.frames = std::min(options.frames.value_or(replay.frames), replay.frames);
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
    // --audio-out's file is written at the end only, and checked first without being made: a
    // run refused on the way leaves it as it was.
    std::string error;
    if (!options.audioOutPath.empty() && !CheckWritableOutput("--audio-out", options.audioOutPath, error)) {
        std::fprintf(stderr, "paperfall: %s\n", error.c_str());
        return 2;
    }
    GameSession session(options, nullptr, nullptr, options.demoStore ? std::make_unique<DemoStoreMedium>() : nullptr);
    if (!options.audioOutPath.empty())
        if (eng::AudioSystem* audio = session.Engine().Find<eng::AudioSystem>())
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
        autoplay.emplace(session.Engine(), session.Touches(), options.levels, options.seed, options.person);
        autoplay->PrintTo(stdout);
        if (!options.recordPath.empty()) autoplay->RecordInto(&writer);
        host.SetHook([&](uint64_t frame) { return autoplay->AfterFrame(frame); });
    }
    // A recording plays event by event: the touches sampled by the next frame are fed after
    // each frame, as the autoplay made them.
    std::optional<RecordingPlayer> player;
    if (!options.replayPath.empty()) {
        player.emplace(replay.touches);
        player->Feed(session.Engine().Time().frameCount + 1, session.Touches());
        host.SetHook([&](uint64_t frame) {
            player->Feed(frame + 1, session.Touches());
            return true;
        });
    }
    // The autoplay runs until its levels are played; --frames caps it.
    uint64_t frames = options.frames.value_or(options.autoplay ? AutoplayFrameCap(options.levels) : 600);
    uint64_t ran = host.Run(frames);
    int code = 0;
    // A run may last hours: the outputs are looked at again just before they are written, so
    // that a pipe put at a path meanwhile fails rather than waits for a reader for ever.
    if (!options.screenshotPath.empty()) {
        if (!CheckWritableOutput("--screenshot", options.screenshotPath, error) ||
            !screenshotter(session, options, error)) {
            std::fprintf(stderr, "paperfall: screenshot failed: %s\n", error.c_str());
            eng::Log::Line("screenshot: %s", error.c_str());
            code = 1;
        }
    }
    if (!options.uiDumpPath.empty() && !WriteUiDump(session.Engine(), options.uiDumpPath, error)) {
        std::fprintf(stderr, "paperfall: %s\n", error.c_str());
        eng::Log::Line("ui-dump: %s", error.c_str());
        code = 1;
    }
    if (!options.recordPath.empty()) {
        std::FILE* f = OpenOutput(options.recordPath);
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
        eng::AudioSystem* audio = session.Engine().Find<eng::AudioSystem>();
        const eng::CountingAudioOutput* out = audio ? &audio->HeadlessOutput() : nullptr;
        if (!out || !CheckWritableOutput("--audio-out", options.audioOutPath, error) ||
            !eng::WriteWav(options.audioOutPath, out->Recording(), out->SampleRate(), error)) {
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
