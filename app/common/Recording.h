// A whole autoplay's touches in a file, with what a replay needs to be the same run: the game's
// version, the seed and the frames run, and a checksum of the touches so that a damaged file is
// refused rather than played into a different game.
#pragma once

#include <cstdint>
#include <string>

namespace app {

// Changes whenever what the same touches make of a run may change (play, content, scenes).
constexpr const char* GameVersion = "paperfall-1";

struct Recording {
    std::string version;
    uint64_t seed = 1;
    uint64_t frames = 0;
    int levels = 0;
    std::string touches;   // a touch script, as --input reads it
};

// The file's text: two header lines, then the touches.
std::string RecordingText(const Recording& recording);
// Reads and checks a recording: the header, this game's version and the touches' checksum.
// On any fault returns false with one line in error.
bool LoadRecording(const std::string& path, Recording& recording, std::string& error);

}  // namespace app
