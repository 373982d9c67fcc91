// How the process holds up level after level: its resident memory at the end of a level and the
// wall time its frames took during it (mean and 99th percentile). The autoplay adds them to its
// per-level line, so a long run shows a leak or a slowdown as a trend.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <string>

namespace app {

class LevelVitals {
public:
    // A new level: its frames are counted from here.
    void Start();
    // After every frame: the wall time since the previous call is that frame's cost.
    void Frame();
    // One frame of the given cost (what Frame measures).
    void Add(double ms);

    uint64_t Frames() const { return frames_; }
    double MeanMs() const;
    // The cost that 99 of 100 frames stay within, to the histogram's resolution (0.01 ms below
    // 20 ms, 1 ms above); 0 before any frame.
    double P99Ms() const;

    // The JSON fields for the level's line: "rssKb", "frameMsMean", "frameMsP99". Where the
    // platform cannot tell the resident memory (the browser), "rssKb" is "unknown".
    std::string Fields() const;

    // The process's resident memory in KiB; -1 where it cannot be read.
    static long long ResidentKb();

private:
    static constexpr int FineBuckets = 2000;    // 0.01 ms each, up to 20 ms
    static constexpr int CoarseBuckets = 1000;  // 1 ms each, up to 1020 ms; the last takes the rest
    static int BucketOf(double ms);
    static double UpperEdgeMs(int bucket);

    std::array<uint32_t, FineBuckets + CoarseBuckets> counts_{};
    std::chrono::steady_clock::time_point last_{};
    bool timing_ = false;
    uint64_t frames_ = 0;
    double totalMs_ = 0.0;
};

}  // namespace app
