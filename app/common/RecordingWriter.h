// The autoplay's touches as a recording's body, written as they are made: one finger (touch 0),
// one short line per event, each frame counted from the event before, so that a long run's
// file stays small and its player never has to hold more than one event at a time.
//
//   d<frames> <x> <y>    the finger goes down where it says (fractions of the screen)
//   m<frames> [<x> <y>]  it moves there; without a place it stays where it was
//   u<frames>            it lifts
//
// <frames> is how many frames after the event before (the first: after frame 0) the frame that
// samples the event comes.
#pragma once

#include <cstdint>
#include <string>

namespace app {

class RecordingWriter {
public:
    // position is the bot's "x y", two six-decimal fractions; frames only go forward.
    void Down(uint64_t frame, const char* position) { Line('d', frame, position); }
    void Move(uint64_t frame, const char* position) { Line('m', frame, position); }
    void Up(uint64_t frame) { Line('u', frame, nullptr); }

    const std::string& Body() const { return body_; }
    uint64_t Events() const { return events_; }

private:
    void Line(char verb, uint64_t frame, const char* position);

    std::string body_;
    std::string at_;          // the last place written, as written
    uint64_t last_ = 0;       // the frame of the event before
    uint64_t events_ = 0;
};

}  // namespace app
