// Parsing and playback of input scripts.
#include "engine/input/InputScript.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace eng {
namespace {

bool InUnit(float v) { return v >= 0.0f && v <= 1.0f; }

}  // namespace

bool InputScript::Parse(std::string_view text, std::string& error) {
    events_.clear();
    next_ = 0;
    std::istringstream lines{std::string(text)};
    std::string line;
    int number = 0;
    auto fail = [&](const char* what) {
        error = "line " + std::to_string(number) + ": " + what + " (\"" + line + "\")";
        events_.clear();
        return false;
    };
    while (std::getline(lines, line)) {
        ++number;
        std::istringstream words(line);
        std::string verb;
        if (!(words >> verb) || verb[0] == '#') continue;
        long long frame = 0;
        if (!(words >> frame) || frame < 1) return fail("expected a frame number of 1 or more after the verb");
        auto f = static_cast<uint64_t>(frame);
        float x = 0, y = 0, x1 = 0, y1 = 0;
        int id = 0;
        if (verb == "tap") {
            if (!(words >> x >> y) || !InUnit(x) || !InUnit(y)) return fail("tap needs x and y in 0..1");
            events_.push_back({f, Action::Down, 0, {x, y}});
            events_.push_back({f + 1, Action::Up, 0, {x, y}});
        } else if (verb == "down" || verb == "move") {
            if (!(words >> x >> y) || !InUnit(x) || !InUnit(y)) return fail("needs x and y in 0..1");
            words >> id;
            events_.push_back({f, verb == "down" ? Action::Down : Action::Move, id, {x, y}});
        } else if (verb == "up") {
            words >> id;
            events_.push_back({f, Action::Up, id, {-1.0f, -1.0f}});
        } else if (verb == "drag") {
            long long frames = 0;
            if (!(words >> x >> y >> x1 >> y1 >> frames) || !InUnit(x) || !InUnit(y) || !InUnit(x1) || !InUnit(y1) ||
                frames < 1 || frames > 100000)
                return fail("drag needs x0 y0 x1 y1 in 0..1 and a frame count of 1 or more");
            words >> id;
            events_.push_back({f, Action::Down, id, {x, y}});
            for (long long i = 1; i <= frames; ++i) {
                float t = static_cast<float>(i) / static_cast<float>(frames);
                events_.push_back({f + static_cast<uint64_t>(i), Action::Move, id, {x + (x1 - x) * t, y + (y1 - y) * t}});
            }
            events_.push_back({f + static_cast<uint64_t>(frames) + 1, Action::Up, id, {x1, y1}});
        } else {
            return fail("unknown verb (use tap, down, move, up or drag)");
        }
    }
    std::stable_sort(events_.begin(), events_.end(), [](const Event& a, const Event& b) { return a.frame < b.frame; });
    return true;
}

bool InputScript::Load(const std::string& path, std::string& error) {
    std::ifstream file(path);
    if (!file) {
        error = "cannot read input script " + path;
        return false;
    }
    std::stringstream text;
    text << file.rdbuf();
    if (!Parse(text.str(), error)) {
        error = path + ": " + error;
        return false;
    }
    return true;
}

void InputScript::Feed(uint64_t frame, TouchTracker& tracker) {
    Vec2 screen = tracker.ScreenSize();
    while (next_ < events_.size() && events_[next_].frame <= frame) {
        const Event& e = events_[next_++];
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
