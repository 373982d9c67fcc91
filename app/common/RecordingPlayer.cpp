// Reading a recording's body: every value is checked, since the file comes from outside.
#include "app/common/RecordingPlayer.h"

#include <cerrno>
#include <charconv>
#include <cstdlib>

#include "engine/core/Log.h"  // Required for: PrintableExcerpt

namespace app {
namespace {

// Turns a recording's text into timed touches of one finger. Next is the single parser: Check runs
// it over the whole body to validate it, while the constructor and Feed keep one event read ahead
// and pass it to the tracker once its frame comes. A cursor carries the unread text, line number,
// frame, position and whether the finger is down. The player views the body without copying it, so
// the text must outlive the player. Feed drops parse errors and simply stops, so run Check first.
bool Fraction(std::string_view& rest, float& out) {
    if (!rest.starts_with(' ')) return false;
    rest.remove_prefix(1);
    const std::size_t length = std::min(rest.find(' '), rest.size());
    if (length == 0 || length > 31) return false;
    char text[32];   // strtof needs its end; from_chars for floats is missing on the web build
    rest.copy(text, length);
    text[length] = '\0';
    char* end = nullptr;
    // strtof sets errno on a range error but does not clear it on success.
    errno = 0;
    out = std::strtof(text, &end);
    rest.remove_prefix(length);
    return errno == 0 && end == text + length && out >= 0.0f && out <= 1.0f;
}

}  // namespace

// False means either the end of the body or a bad line; only error tells them apart, and verb is 0
// in both cases. A bad line leaves the cursor's frame, position and finger state as they were.
bool RecordingPlayer::Next(Cursor& c, Event& e, std::string& error) {
    e.verb = 0;
    if (c.rest.empty()) return false;
    const std::size_t newline = c.rest.find('\n');
    std::string_view line = c.rest.substr(0, newline);
    // A last line without a newline is accepted.
    c.rest.remove_prefix(newline == std::string_view::npos ? c.rest.size() : newline + 1);
    ++c.line;
    auto fail = [&](const char* what) {
        error = "line " + std::to_string(c.line) + ": " + what + " (\"" + eng::PrintableExcerpt(line, 60) + "\")";
        e.verb = 0;
        return false;
    };
    if (line.empty()) return fail("an empty line");
    const char verb = line[0];
    if (verb != 'd' && verb != 'm' && verb != 'u') return fail("expected d, m or u");
    std::string_view rest = line.substr(1);
    uint64_t frames = 0;
    const auto [end, ec] = std::from_chars(rest.data(), rest.data() + rest.size(), frames);
    // Comparing with the room left, rather than adding first, keeps a huge count from wrapping
    // round.
    if (ec != std::errc() || end == rest.data() || frames > MaxFrame - c.frame)
        return fail("expected the frames since the event before, up to frame 1000000000");
    rest.remove_prefix(static_cast<std::size_t>(end - rest.data()));
    // Counts are relative: after frame 120, "m5 0.5 0.5" falls on frame 125, and a count of 0
    // stays on the same frame.
    const uint64_t frame = c.frame + frames;
    if (frame == 0) return fail("the first frame is 1");
    // A move without x and y keeps the last position.
    eng::Vec2 at = c.at;
    if (!rest.empty()) {
        if (verb == 'u' || !Fraction(rest, at.x) || !Fraction(rest, at.y) || !rest.empty())
            return fail(verb == 'u' ? "nothing may follow a lift's frames" : "expected x and y in 0..1");
    } else if (verb == 'd') {
        return fail("a finger goes down somewhere: x and y are missing");
    }
    // The finger must alternate between down and up, with moves only in between.
    if (verb == 'd' && c.down) return fail("the finger is down already");
    if (verb != 'd' && !c.down) return fail("the finger is not down");
    c.down = verb != 'u';
    c.frame = frame;
    c.at = at;
    e.verb = verb;
    e.frame = frame;
    e.at = at;
    return true;
}

bool RecordingPlayer::Check(std::string_view body, uint64_t& events, uint64_t& lastFrame, std::string& error) {
    Cursor cursor{body};
    Event event;
    events = 0;
    lastFrame = 0;
    // Next leaves error alone at the end of the body, so an old message would look like damage.
    error.clear();
    while (Next(cursor, event, error)) {
        ++events;
        lastFrame = event.frame;
    }
    return error.empty();
}

RecordingPlayer::RecordingPlayer(std::string_view body) : cursor_{body} {
    std::string error;
    Next(cursor_, next_, error);
}

void RecordingPlayer::Feed(uint64_t frame, eng::TouchTracker& tracker) {
    const eng::Vec2 screen = tracker.ScreenSize();
    std::string error;
    // Events due on one frame go out in file order, and those of a skipped frame go out with the
    // next call.
    while (next_.verb != 0 && next_.frame <= frame) {
        switch (next_.verb) {
            case 'd': tracker.Press(0, next_.at * screen); break;
            case 'm': tracker.MoveTo(0, next_.at * screen); break;
            default: tracker.Release(0); break;
        }
        Next(cursor_, next_, error);
    }
}

}  // namespace app
