// Plays a recording's body (see RecordingWriter) into the touches, event by event as the frames
// come: nothing is expanded ahead, so however long the recording, the replay holds only the
// file's text and the next event.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/Math.h"
#include "engine/input/TouchTracker.h"

namespace app {

class RecordingPlayer {
public:
    // The last frame a recording may name, as an input script's.
    static constexpr uint64_t MaxFrame = 1000000000;

    // Reads every line without playing it: false on the first fault, with "line N: what is
    // wrong" in error. Gives the number of events and the frame of the last.
    static bool Check(std::string_view body, uint64_t& events, uint64_t& lastFrame, std::string& error);

    // body must be one that Check passed, and must outlive the player.
    explicit RecordingPlayer(std::string_view body);
    // Feeds every event sampled by that frame (1-based, as the engine counts) into tracker.
    void Feed(uint64_t frame, eng::TouchTracker& tracker);

private:
    struct Event {
        char verb = 0;            // 'd', 'm' or 'u'; 0: none left
        uint64_t frame = 0;
        eng::Vec2 at{0.0f};       // fraction of the screen
    };
    // The reader's place: what is left of the body, the line number, the frame and the place
    // of the event before, and whether the finger is down.
    struct Cursor {
        std::string_view rest;
        uint64_t line = 0;
        uint64_t frame = 0;
        eng::Vec2 at{0.0f};
        bool down = false;
    };
    // The next event after the cursor: false at the end (verb 0) or on a fault (error set).
    static bool Next(Cursor& cursor, Event& event, std::string& error);

    Cursor cursor_;
    Event next_;
};

}  // namespace app
