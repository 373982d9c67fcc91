// The advertising and analytics SDK as the game sees it: four level events, no results.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace eng {

class Analytics {
public:
    virtual ~Analytics() = default;
    virtual void MainMenuLoaded() = 0;
    virtual void LevelStarted(int32_t level) = 0;
    virtual void LevelCompleted() = 0;
    virtual void LevelFailed() = 0;
};

// Keeps every event as a JSON line in memory (tests, reports) and, when a path is given,
// appends it to the events file as well.
class RecordingAnalytics : public Analytics {
public:
    RecordingAnalytics() = default;
    // Appends to the file at path; an unopenable file logs one line and recording goes on in memory.
    explicit RecordingAnalytics(std::string path);
    void MainMenuLoaded() override;
    void LevelStarted(int32_t level) override;
    void LevelCompleted() override;
    void LevelFailed() override;
    const std::vector<std::string>& Events() const { return events_; }
    int Count(const std::string& name) const;

private:
    void Record(const char* name, const int32_t* level);
    std::string path_;
    std::vector<std::string> events_;
    uint64_t sequence_ = 0;
};

}  // namespace eng
