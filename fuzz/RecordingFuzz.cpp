// libFuzzer target: any bytes as an autoplay's recording. The parser must refuse or accept
// without a crash or undefined behaviour, refuse with one short line, and accept only what
// replays in bounded time: frames within range and no further past the last touch than the
// autoplay ever goes, the touches' count as the header says. What it accepts plays through
// the touch tracker to its end and reads back the same once written again.
#include <cstddef>
#include <cstdint>
#include <string>

#include "app/common/Recording.h"
#include "app/common/RecordingPlayer.h"
#include "engine/input/TouchTracker.h"

namespace {

void Check(bool ok) {
    if (!ok) __builtin_trap();
}

// The bytes as they come, or, when the first is odd, the rest as the touches under a header
// with their true checksum (so that mutations get past it into the touches), their count
// sometimes off by one, and frames that end somewhere around the last touch.
std::string Text(const uint8_t* data, std::size_t size) {
    if (size < 3 || (data[0] & 1) == 0) return std::string(reinterpret_cast<const char*>(data), size);
    const std::string touches(reinterpret_cast<const char*>(data + 3), size - 3);
    uint64_t events = 0, last = 0;
    std::string error;
    app::RecordingPlayer::Check(touches, events, last, error);
    const uint64_t past = static_cast<uint64_t>(data[1]) * (2 * app::MaxFramesAfterLastTouch) / 255;
    const uint64_t frames = (data[0] & 2) ? (last > past ? last - past : 1) : last + past;
    return app::RecordingText({app::GameVersion, data[2], frames == 0 ? 1 : frames, 1 + (data[2] & 3),
                               events + ((data[0] & 4) ? 1 : 0), touches});
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    app::Recording recording;
    std::string error;
    const bool read = app::ParseRecording(Text(data, size), "fuzz", recording, error);
    if (!read) {
        Check(!error.empty() && error.size() < 600 && error.find('\n') == std::string::npos);
        return 0;
    }
    Check(recording.frames >= 1 && recording.frames <= app::RecordingPlayer::MaxFrame);
    Check(recording.levels >= 1 && recording.levels <= app::MaxRecordingLevels);
    uint64_t events = 0, last = 0;
    Check(app::RecordingPlayer::Check(recording.touches, events, last, error));
    Check(events == recording.events && last <= recording.frames);
    Check(recording.frames - last <= app::MaxFramesAfterLastTouch);

    // Played as a replay plays it, in two halves; one finger, never more.
    eng::TouchTracker tracker;
    tracker.SetScreenSize({540.0f, 960.0f});
    app::RecordingPlayer player(recording.touches);
    eng::InputState state;
    player.Feed(recording.frames / 2, tracker);
    tracker.Sample(state);
    Check(state.touchCount <= 1);
    player.Feed(recording.frames, tracker);
    tracker.Sample(state);
    Check(state.touchCount <= 1);

    // Written again, it reads back to the same recording.
    app::Recording again;
    Check(app::ParseRecording(app::RecordingText(recording), "fuzz", again, error));
    Check(again.version == recording.version && again.seed == recording.seed && again.frames == recording.frames &&
          again.levels == recording.levels && again.events == recording.events && again.touches == recording.touches);
    return 0;
}
