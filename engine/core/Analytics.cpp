// The recording analytics back-end.
#include "engine/core/Analytics.h"

#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <ctime>
#include <random>

#include "engine/core/Log.h"

namespace eng {
namespace {

// A launch's id: 16 hex digits from the system's random source, so two launches in the same
// second (or two processes) are told apart.
std::string NewLaunchId() {
    std::random_device device;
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
    level_ = level;
    levelKnown_ = true;
    Record("level_started", true);
}
void RecordingAnalytics::LevelCompleted() { Record("level_completed", levelKnown_); }
void RecordingAnalytics::LevelFailed() { Record("level_failed", levelKnown_); }

int RecordingAnalytics::Count(const std::string& name) const {
    int n = 0;
    std::string needle = "\"event\":\"" + name + "\"";
    for (const std::string& e : events_)
        if (e.find(needle) != std::string::npos) ++n;
    return n;
}

void RecordingAnalytics::Record(const char* name, bool withLevel) {
    const double t = clock_ ? clock_() : 0.0;
    char line[160];
    if (withLevel)
        std::snprintf(line, sizeof line, "{\"seq\":%llu,\"event\":\"%s\",\"level\":%d,\"t\":%.2f}",
                      static_cast<unsigned long long>(++sequence_), name, level_, t);
    else
        std::snprintf(line, sizeof line, "{\"seq\":%llu,\"event\":\"%s\",\"t\":%.2f}",
                      static_cast<unsigned long long>(++sequence_), name, t);
    events_.emplace_back(line);
    if (Log::IsVerbose()) Log::Line("analytics: %s", line);
    Append(line);
}

void RecordingAnalytics::Append(const char* line) {
    if (path_.empty()) return;
    std::FILE* f = std::fopen(path_.c_str(), "a");
    if (!f) {
        Log::Line("analytics: cannot append to %s; events are kept in memory only", path_.c_str());
        path_.clear();
        return;
    }
    char now[32];
    WallClock(now);
    if (!launchWritten_) {
        std::fprintf(f, "{\"launch\":\"%s\",\"time\":\"%s\",\"event\":\"launch\"}\n", launchId_.c_str(), now);
        launchWritten_ = true;
    }
    // The in-memory line with the launch and the wall clock put in front of its fields.
    std::fprintf(f, "{\"launch\":\"%s\",\"time\":\"%s\",%s\n", launchId_.c_str(), now, line + 1);
    std::fclose(f);
}

}  // namespace eng
