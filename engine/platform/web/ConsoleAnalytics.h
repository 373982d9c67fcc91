// The web build's analytics: every event kept in memory as a JSON line (the local buffer a
// debug page or test reads) and printed to the browser's console.
#pragma once

#include "engine/core/Analytics.h"

namespace eng {

class ConsoleAnalytics final : public Analytics {
public:
    void MainMenuLoaded() override;
    void LevelStarted(int32_t level) override;
    void LevelCompleted() override;
    void LevelFailed() override;
    void MakeRoom(std::size_t events) override { buffer_.MakeRoom(events); }
    const RecordingAnalytics& Buffer() const { return buffer_; }
    // The clock each event's "t" reads (seconds of play).
    void SetClock(std::function<double()> secondsOfPlay) { buffer_.SetClock(std::move(secondsOfPlay)); }

private:
    void PrintLast();
    RecordingAnalytics buffer_;
};

}  // namespace eng
