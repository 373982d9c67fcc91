// Parsing and playback of input scripts. The parser reads outside text (a file given on the
// command line, a recorded bot run): every value is checked, nothing may follow a line's
// values, and a script may not ask for more touch events than MaxEvents.
#include "engine/input/InputScript.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>  // Required for: strerror
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/core/Log.h"  // Required for: PrintableExcerpt

namespace eng {
namespace {

// Turns script text into touch events sorted by frame, then replays them into a TouchTracker. Load
// reads a whole file and hands it to Parse, which splits each line with Words, checks the values
// and appends events in screen fractions. Feed walks the list with a cursor, next_, that only
// Parse and Load set back to the start, so frames are to be fed in rising order. A failed Parse or
// Load leaves the list empty, and Feed then does nothing.
bool InUnit(float v) { return v >= 0.0f && v <= 1.0f; }

// The words of one line, split at spaces and tabs.
class Words {
public:
    // Keeps a view, not a copy: the script text must outlive this object and the words it hands
    // out.
    explicit Words(std::string_view line) : rest_(line) {}

    bool Next(std::string_view& word) {
        std::size_t start = rest_.find_first_not_of(" \t");
        if (start == std::string_view::npos) return false;
        rest_.remove_prefix(start);
        std::size_t end = rest_.find_first_of(" \t");
        word = rest_.substr(0, end);
        // Without a following blank, end is npos, and removing that many characters would be
        // undefined, so the rest is emptied instead.
        rest_.remove_prefix(end == std::string_view::npos ? rest_.size() : end);
        return true;
    }
    bool AtEnd() const { return rest_.find_first_not_of(" \t") == std::string_view::npos; }

    bool Whole(long long& out) {
        std::string_view word;
        if (!Next(word)) return false;
        auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), out);
        // The whole word must be a number: "12x" stops at the x and fails, and a value too big for
        // long long sets ec.
        return ec == std::errc() && end == word.data() + word.size();
    }
    bool Fraction(float& out) {
        std::string_view word;
        // At most 31 characters, which leaves room for the terminating zero in text.
        if (!Next(word) || word.size() > 31) return false;
        char text[32];  // strtof needs its end; from_chars for floats is missing on the web build
        word.copy(text, word.size());
        text[word.size()] = '\0';
        char* end = nullptr;
        // strtof sets errno on a range error but never clears it, so an older error would
        // otherwise fail a good number.
        errno = 0;
        out = std::strtof(text, &end);
        // "nan" and "inf" get through here; the callers' InUnit check turns them away, since
        // comparisons with NaN are false.
        return errno == 0 && end == text + word.size();
    }
    // The optional touch id at the end of a line: absent gives 0.
    bool OptionalId(int32_t& out) {
        out = 0;
        if (AtEnd()) return true;
        long long id = 0;
        if (!Whole(id) || id < 0 || id > 1000000) return false;
        out = static_cast<int32_t>(id);
        return true;
    }

private:
    std::string_view rest_;
};

}  // namespace

bool InputScript::Parse(std::string_view text, std::string& error) {
    events_.clear();
    next_ = 0;
    // A byte-order mark some editors put at the start of a text file.
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    std::size_t number = 0;
    std::string_view line;
    // Captures number and line by reference, so the message names the line being parsed when it is
    // called. Returning false lets callers report and leave in one statement.
    auto fail = [&](const char* what) {
        error = "line " + std::to_string(number) + ": " + what + " (\"" + PrintableExcerpt(line, 80) + "\")";
        events_.clear();
        return false;
    };
    // Asked before each append, so a line that would pass the cap adds no events at all.
    auto room = [&](std::size_t more) { return events_.size() + more <= MaxEvents; };
    while (!text.empty()) {
        ++number;
        std::size_t newline = text.find('\n');
        line = text.substr(0, newline);
        text.remove_prefix(newline == std::string_view::npos ? text.size() : newline + 1);
        if (line.ends_with('\r')) line.remove_suffix(1);
        Words words(line);
        std::string_view verb;
        // Blank and comment lines have already been counted, so error messages give the line
        // number an editor shows. verb[0] exists because Next only succeeds with at least one
        // character.
        if (!words.Next(verb) || verb[0] == '#') continue;
        long long frame = 0;
        // Rejecting values below 1 here also keeps a negative number from becoming a huge one in
        // the unsigned cast.
        if (!words.Whole(frame) || frame < 1 || frame > static_cast<long long>(MaxFrame))
            return fail("expected a frame number from 1 to 1000000000 after the verb");
        auto f = static_cast<uint64_t>(frame);
        float x = 0, y = 0, x1 = 0, y1 = 0;
        int32_t id = 0;
        if (verb == "tap") {
            if (!words.Fraction(x) || !words.Fraction(y) || !InUnit(x) || !InUnit(y)) return fail("tap needs x and y in 0..1");
            if (!words.AtEnd()) return fail("unexpected text after tap's x and y");
            if (!room(2)) return fail("too many touch events");
            events_.push_back({f, Action::Down, 0, {x, y}});
            events_.push_back({f + 1, Action::Up, 0, {x, y}});
        } else if (verb == "down" || verb == "move") {
            if (!words.Fraction(x) || !words.Fraction(y) || !InUnit(x) || !InUnit(y)) return fail("needs x and y in 0..1");
            if (!words.OptionalId(id) || !words.AtEnd()) return fail("expected at most a touch id (0 to 1000000) after x and y");
            if (!room(1)) return fail("too many touch events");
            events_.push_back({f, verb == "down" ? Action::Down : Action::Move, id, {x, y}});
        } else if (verb == "up") {
            if (!words.OptionalId(id) || !words.AtEnd()) return fail("expected at most a touch id (0 to 1000000) after the frame");
            if (!room(1)) return fail("too many touch events");
            // The position is a marker: real coordinates are 0 or more, so a negative x tells Feed
            // to release the touch where it last was.
            events_.push_back({f, Action::Up, id, {-1.0f, -1.0f}});
        } else if (verb == "drag") {
            long long frames = 0;
            if (!words.Fraction(x) || !words.Fraction(y) || !words.Fraction(x1) || !words.Fraction(y1) || !words.Whole(frames) ||
                !InUnit(x) || !InUnit(y) || !InUnit(x1) || !InUnit(y1) || frames < 1 || frames > MaxDragFrames)
                return fail("drag needs x0 y0 x1 y1 in 0..1 and a frame count from 1 to 100000");
            if (!words.OptionalId(id) || !words.AtEnd())
                return fail("expected at most a touch id (0 to 1000000) after the frame count");
            // A drag becomes one move per frame: the whole script's events are capped, so a
            // short file cannot ask for gigabytes.
            if (!room(static_cast<std::size_t>(frames) + 2)) {
                error = "line " + std::to_string(number) + ": the script asks for more than " +
                        std::to_string(MaxEvents) + " touch events (a drag makes one per frame); shorten its drags";
                events_.clear();
                return false;
            }
            events_.push_back({f, Action::Down, id, {x, y}});
            // Starts at 1 because the press already covers the starting point. "drag 10 0 0 1 0 4"
            // presses at frame 10, moves to x 0.25, 0.5, 0.75 and 1 in frames 11 to 14 and
            // releases at frame 15: 4 + 2 events.
            for (long long i = 1; i <= frames; ++i) {
                float t = static_cast<float>(i) / static_cast<float>(frames);
                events_.push_back({f + static_cast<uint64_t>(i), Action::Move, id, {x + (x1 - x) * t, y + (y1 - y) * t}});
            }
            events_.push_back({f + static_cast<uint64_t>(frames) + 1, Action::Up, id, {x1, y1}});
        } else {
            return fail("unknown verb (use tap, down, move, up or drag)");
        }
    }
    // Lines may be out of order and a drag's events can run past the frames of later lines, while
    // Feed and LastFrame need rising frames. The sort is stable so that events of one frame keep
    // script order, such as a down written before its up.
    std::stable_sort(events_.begin(), events_.end(), [](const Event& a, const Event& b) { return a.frame < b.frame; });
    return true;
}

bool InputScript::Load(const std::string& path, std::string& error) {
    events_.clear();
    next_ = 0;
    const bool standardInput = path == "-";
    const std::string shown = standardInput ? std::string("(standard input)") : PrintableExcerpt(path, 200);
    // A named file is opened without waiting (a pipe with no writer would hold the open for
    // ever); standard input is read as it comes, its own flags left alone.
    const int fd = standardInput ? ::dup(STDIN_FILENO) : ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        error = "cannot read input script " + shown + ": " + std::strerror(errno);
        return false;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode) || S_ISBLK(st.st_mode)) {
        ::close(fd);
        error = "cannot read input script " + shown + ": it is not a regular file";
        return false;
    }
    if (S_ISREG(st.st_mode) && static_cast<uint64_t>(st.st_size) > MaxFileBytes) {
        ::close(fd);
        error = "input script " + shown + " is larger than " + std::to_string(MaxFileBytes >> 20) + " MB";
        return false;
    }
    // A named pipe keeps its no-wait reads: one that nobody writes to ends at once, one with
    // a writer (a process substitution, <(...)) is read as its writer writes, to its end.
    const bool namedPipe = !standardInput && S_ISFIFO(st.st_mode);
    if (!standardInput && !namedPipe) ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    // Read to the end, a file or a pipe alike, never more than the cap and a step past it.
    std::string text;
    if (S_ISREG(st.st_mode)) text.reserve(static_cast<std::size_t>(st.st_size));
    char buffer[65536];
    int readError = 0;
    while (text.size() <= MaxFileBytes) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno == EAGAIN) {
            pollfd wait{fd, POLLIN, 0};
            ::poll(&wait, 1, -1);
            continue;
        }
        if (n < 0) readError = errno;
        if (n <= 0) break;
        text.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    if (readError) {
        error = "cannot read input script " + shown + ": " + std::strerror(readError);
        return false;
    }
    if (namedPipe && text.empty()) {
        error = "cannot read input script " + shown + ": nothing writes to that pipe";
        return false;
    }
    if (text.size() > MaxFileBytes) {
        error = "input script " + shown + " is larger than " + std::to_string(MaxFileBytes >> 20) + " MB";
        return false;
    }
    if (!Parse(text, error)) {
        error = shown + ": " + error;
        return false;
    }
    return true;
}

void InputScript::Feed(uint64_t frame, TouchTracker& tracker) {
    Vec2 screen = tracker.ScreenSize();
    // Events of skipped frames are delivered too, late but in order, so a release is not lost when
    // a frame number is jumped over.
    while (next_ < events_.size() && events_[next_].frame <= frame) {
        const Event& e = events_[next_++];
        // Scaled at playback rather than in Parse, so one script fits different screen sizes: x
        // 0.5 on a 1080 pixel wide screen is 540.
        Vec2 at = e.at * screen;
        switch (e.action) {
            case Action::Down: tracker.Press(e.id, at); break;
            case Action::Move: tracker.MoveTo(e.id, at); break;
            case Action::Up:
                if (e.at.x < 0.0f) tracker.Release(e.id);
                else tracker.Release(e.id, at);
                break;
        }
    }
}

}  // namespace eng
