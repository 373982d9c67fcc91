// The recording analytics back-end.
#include "engine/core/Analytics.h"

#include <cstdio>

#include "engine/core/Log.h"

namespace eng {

RecordingAnalytics::RecordingAnalytics(std::string path) : path_(std::move(path)) {}

void RecordingAnalytics::MainMenuLoaded() { Record("main_menu_loaded", nullptr); }
void RecordingAnalytics::LevelStarted(int32_t level) { Record("level_started", &level); }
void RecordingAnalytics::LevelCompleted() { Record("level_completed", nullptr); }
void RecordingAnalytics::LevelFailed() { Record("level_failed", nullptr); }

int RecordingAnalytics::Count(const std::string& name) const {
    int n = 0;
    std::string needle = "\"event\":\"" + name + "\"";
    for (const std::string& e : events_)
        if (e.find(needle) != std::string::npos) ++n;
    return n;
}

void RecordingAnalytics::Record(const char* name, const int32_t* level) {
    char line[128];
    if (level)
        std::snprintf(line, sizeof line, "{\"seq\":%llu,\"event\":\"%s\",\"level\":%d}",
                      static_cast<unsigned long long>(++sequence_), name, *level);
    else
        std::snprintf(line, sizeof line, "{\"seq\":%llu,\"event\":\"%s\"}",
                      static_cast<unsigned long long>(++sequence_), name);
    events_.emplace_back(line);
    if (Log::IsVerbose()) Log::Line("analytics: %s", line);
    if (path_.empty()) return;
    if (std::FILE* f = std::fopen(path_.c_str(), "a")) {
        std::fprintf(f, "%s\n", line);
        std::fclose(f);
    } else {
        Log::Line("analytics: cannot append to %s; events are kept in memory only", path_.c_str());
        path_.clear();
    }
}

}  // namespace eng
