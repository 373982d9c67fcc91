// A whole autoplay's touches in a file, with what a replay needs to be the same run: the game's
// version, the seed, the frames run and the number of touches, and a checksum of the touches so
// that a damaged file is refused rather than played into a different game. The touches are a
// body of short lines (RecordingWriter), played one by one as the frames come (RecordingPlayer).
#pragma once

#include <cstdint>
#include <string>

namespace app {

// Changes whenever what the same touches make of a run may change (play, content, scenes).
constexpr const char* GameVersion = "paperfall-2";

struct Recording {
    std::string version;
    uint64_t seed = 1;
    uint64_t frames = 0;
    int levels = 0;
    uint64_t events = 0;   // the touches in the body
    std::string touches;   // the body: RecordingWriter's lines
};

// The file's text: two header lines, then the touches.
std::string RecordingText(const Recording& recording);

constexpr uint64_t MaxRecordingBytes = uint64_t{256} << 20;
constexpr int MaxRecordingLevels = 100000;   // as --levels
// The autoplay never goes longer without a touch than its watchdog's two minutes, after which
// it stops: a recording whose frames run on further past its last touch is damaged (it would
// replay nothing for hours).
constexpr uint64_t MaxFramesAfterLastTouch = 121 * 60;

// Reads and checks a recording: the header, this game's version, the touches' checksum and
// every touch (their number, none past the frames run, and the frames run no further past the
// last touch than the autoplay ever goes). On any fault returns false with one line in error.
// A file over MaxRecordingBytes is refused; the text is held once, as the recording's touches.
bool LoadRecording(const std::string& path, Recording& recording, std::string& error);
// The same checks over a recording's whole text; shownPath names it in messages.
bool ParseRecording(std::string text, const std::string& shownPath, Recording& recording, std::string& error);

}  // namespace app
