// The recording analytics back-end.
#include "engine/core/Analytics.h"

#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <ctime>
#include <random>

#include <unistd.h>

#include "engine/core/AppendFile.h"
#include "engine/core/Log.h"

namespace eng {
namespace {

// A launch's id: 16 hex digits from the system's random source, so two launches in the same
// second (or two processes) are told apart.
std::string NewLaunchId() {
    std::random_device device;
    // Each draw gives 32 bits: one is shifted into the upper half of the id and the other fills
    // the lower half.
    const uint64_t id = (static_cast<uint64_t>(device()) << 32) ^ device();
    char text[20];
    std::snprintf(text, sizeof text, "%016" PRIx64, id);
    return text;
}

// The wall clock as ISO 8601 UTC with milliseconds.
void WallClock(char (&text)[32]) {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t seconds = system_clock::to_time_t(now);
    // The part of the current second: 1700000000123 ms leaves 123, printed as .123Z.
    const auto millis = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char date[24];
    std::strftime(date, sizeof date, "%Y-%m-%dT%H:%M:%S", &utc);
    std::snprintf(text, sizeof text, "%s.%03dZ", date, static_cast<int>(millis));
}

}  // namespace

RecordingAnalytics::RecordingAnalytics(std::string path) : path_(std::move(path)), launchId_(NewLaunchId()) {}

void RecordingAnalytics::MainMenuLoaded() { Record("main_menu_loaded", false); }
void RecordingAnalytics::LevelStarted(int32_t level) {
    // Stored before Record runs, since Record reads level_, and kept for the completed or failed
    // event that follows.
    level_ = level;
    levelKnown_ = true;
    Record("level_started", true);
}
// Until a level has started, levelKnown_ is false and the line leaves the level out instead of
// giving 0.
void RecordingAnalytics::LevelCompleted() { Record("level_completed", levelKnown_); }
void RecordingAnalytics::LevelFailed() { Record("level_failed", levelKnown_); }

int RecordingAnalytics::Count(const std::string& name) const {
    int n = 0;
    // The closing quote makes the match exact: level_start does not count level_started.
    std::string needle = "\"event\":\"" + name + "\"";
    for (const std::string& e : events_)
        if (e.find(needle) != std::string::npos) ++n;
    return n;
}

namespace {
constexpr std::size_t LineRoom = 160;   // the longest event line, with its end
}  // namespace

void RecordingAnalytics::MakeRoom(std::size_t events) {
    events_.reserve(events_.size() + events);
    spare_.reserve(events);
    // Tops up what is left instead of adding afresh: with one spare and events = 3, two more
    // strings are made.
    while (spare_.size() < events) {
        spare_.emplace_back();
        spare_.back().reserve(LineRoom);
    }
}

// Builds the line on the stack, keeps a copy in events_ and hands the same text to Append. The
// sequence number is raised before use, so the first event carries 1.
void RecordingAnalytics::Record(const char* name, bool withLevel) {
    const double t = clock_ ? clock_() : 0.0;
    char line[LineRoom];
    if (withLevel)
        std::snprintf(line, sizeof line, "{\"seq\":%llu,\"event\":\"%s\",\"level\":%d,\"t\":%.2f}",
                      static_cast<unsigned long long>(++sequence_), name, level_, t);
    else
        std::snprintf(line, sizeof line, "{\"seq\":%llu,\"event\":\"%s\",\"t\":%.2f}",
                      static_cast<unsigned long long>(++sequence_), name, t);
    if (!spare_.empty()) {
        // Moving the spare string takes its reserved buffer along, so assigning a line that fits
        // needs no allocation.
        std::string kept = std::move(spare_.back());
        spare_.pop_back();
        kept.assign(line);
        events_.push_back(std::move(kept));
    } else {
        events_.emplace_back(line);
    }
    if (Log::IsVerbose()) Log::Line("analytics: %s", line);
    Append(line);
}

void RecordingAnalytics::Append(const char* line) {
    if (path_.empty()) return;
    // Written with one system call from the stack: an event allocates nothing. Never through
    // a link planted at the file's name, nor into a pipe or device there.
    const char* refused = "";
    const int file = OpenAppendFile(path_.c_str(), 0666, refused);
    if (file < 0) {
        Log::Line("analytics: cannot append to %s (%s); events are kept in memory only", path_.c_str(), refused);
        path_.clear();
        return;
    }
    char now[32];
    WallClock(now);
    char text[2 * LineRoom + 256];
    int used = 0;
    if (!launchWritten_) {
        used = std::snprintf(text, sizeof text, "{\"launch\":\"%s\",\"time\":\"%s\",\"event\":\"launch\"}\n",
                             launchId_.c_str(), now);
        launchWritten_ = true;
    }
    // The in-memory line with the launch and the wall clock put in front of its fields.
    if (used >= 0 && static_cast<std::size_t>(used) < sizeof text)
        used += std::snprintf(text + used, sizeof text - static_cast<std::size_t>(used),
                              "{\"launch\":\"%s\",\"time\":\"%s\",%s\n", launchId_.c_str(), now, line + 1);
    if (used > 0 && static_cast<std::size_t>(used) < sizeof text &&
        ::write(file, text, static_cast<std::size_t>(used)) != static_cast<ssize_t>(used)) {
        Log::Line("analytics: cannot append to %s; events are kept in memory only", path_.c_str());
        path_.clear();
    }
    ::close(file);
}

}  // namespace eng
