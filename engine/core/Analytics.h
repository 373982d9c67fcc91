// The advertising and analytics SDK as the game sees it: four level events, no results.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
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
    // Room for the next events, made before play (as a level loads) so that recording them then
    // allocates nothing; a back-end that needs none leaves it.
    virtual void MakeRoom(std::size_t events) { (void)events; }
};

// Keeps every event as a JSON line in memory (tests, reports) and, when a path is given,
// appends it to the events file as well. Each event carries the level played (the last
// level started; the main menu event has none) and "t", the seconds of play since the launch
// by the game clock, so the lines of a headless run repeat exactly. The file is appended to
// across launches: there each launch first writes a "launch" line, and every line also
// carries the launch's id and the wall-clock time.
class RecordingAnalytics : public Analytics {
public:
    RecordingAnalytics() = default;
    // Appends to the file at path; an unopenable file (or a link, pipe or device at path) logs
    // one line and recording goes on in memory.
    explicit RecordingAnalytics(std::string path);
    // The clock the "t" of each event reads, in seconds; without one, t is 0.
    void SetClock(std::function<double()> secondsOfPlay) { clock_ = std::move(secondsOfPlay); }
    const std::string& LaunchId() const { return launchId_; }
    void MainMenuLoaded() override;
    void LevelStarted(int32_t level) override;
    void LevelCompleted() override;
    void LevelFailed() override;
    void MakeRoom(std::size_t events) override;
    const std::vector<std::string>& Events() const { return events_; }
    int Count(const std::string& name) const;

private:
    void Record(const char* name, bool withLevel);
    void Append(const char* line);
    std::string path_;
    std::string launchId_;
    std::function<double()> clock_;
    std::vector<std::string> events_;
    std::vector<std::string> spare_;   // empty lines with room for an event, taken by the next events
    uint64_t sequence_ = 0;
    int32_t level_ = 0;
    bool levelKnown_ = false;
    bool launchWritten_ = false;
};

}  // namespace eng
