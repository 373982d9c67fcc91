// Scripted touches for headless runs, tests and bots: a text file of timed contact events,
// fed into a TouchTracker frame by frame. Coordinates are fractions of the screen (0..1),
// origin at the bottom left.
//
//   # comment
//   tap  <frame> <x> <y>                      press, release one frame later
//   down <frame> <x> <y> [id]
//   move <frame> <x> <y> [id]
//   up   <frame> [id]
//   drag <frame> <x0> <y0> <x1> <y1> <frames> [id]   press, move evenly, release
//
// Frames run from 1 to 1000000000, a drag lasts 1 to 100000 frames, ids are 0 to 1000000.
// Nothing may follow a line's values; a UTF-8 byte-order mark and CRLF line ends are fine.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/TouchTracker.h"

namespace eng {

class InputScript {
public:
    enum class Action : uint8_t { Down, Move, Up };
    struct Event {
        uint64_t frame;
        Action action;
        int32_t id;
        Vec2 at;   // fraction of the screen
    };

    // A script expands to at most this many events (a drag makes one per frame): 24 MB.
    static constexpr std::size_t MaxEvents = std::size_t{1} << 20;
    static constexpr uint64_t MaxFrame = 1000000000;
    static constexpr long long MaxDragFrames = 100000;
    static constexpr uint64_t MaxFileBytes = uint64_t{64} << 20;

    // Parses text; on a bad line returns false and sets error to "line N: what is wrong
    // ("the line, cut to 80 bytes with odd bytes escaped")".
    bool Parse(std::string_view text, std::string& error);
    // Reads a file or a pipe ("-": standard input) of at most MaxFileBytes to its end and
    // parses it.
    bool Load(const std::string& path, std::string& error);
    // Feeds every event of that frame (1-based, as the engine counts) into tracker.
    void Feed(uint64_t frame, TouchTracker& tracker);
    const std::vector<Event>& Events() const { return events_; }
    uint64_t LastFrame() const { return events_.empty() ? 0 : events_.back().frame; }

private:
    std::vector<Event> events_;
    std::size_t next_ = 0;
};

}  // namespace eng
