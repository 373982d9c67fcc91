// Resident memory from /proc/self/statm; frame costs in a fixed histogram, so a level of hours
// costs no heap.
#include "app/common/LevelVitals.h"

#include <algorithm>
#include <cstdio>

#if !defined(__EMSCRIPTEN__)
#include <unistd.h>
#endif

namespace app {

// Times frames by the wall clock and keeps only counts per cost bucket, a frame total and a sum,
// from which the mean and the 99th percentile are worked out on demand. Start clears the counts
// but keeps the last clock reading, so a new level's first frame is measured from the frame before
// it.
void LevelVitals::Start() {
    counts_.fill(0);
    frames_ = 0;
    totalMs_ = 0.0;
}

void LevelVitals::Frame() {
    const auto now = std::chrono::steady_clock::now();
    // The very first call has no earlier reading to subtract and only sets the clock.
    if (timing_) Add(std::chrono::duration<double, std::milli>(now - last_).count());
    last_ = now;
    timing_ = true;
}

void LevelVitals::Add(double ms) {
    ++counts_[static_cast<std::size_t>(BucketOf(ms))];
    ++frames_;
    totalMs_ += ms;
}

// 16.675 ms falls in bucket 1667; 35.5 ms in 2000 + 15 = 2015. From 1019 ms up, costs share the
// last bucket, 2999.
int LevelVitals::BucketOf(double ms) {
    if (ms < 0.0) return 0;
    if (ms < FineBuckets / 100.0) return static_cast<int>(ms * 100.0);
    return std::min(FineBuckets + static_cast<int>(ms - FineBuckets / 100.0), FineBuckets + CoarseBuckets - 1);
}

// Matches BucketOf: bucket 1667 ends at 16.68 ms, bucket 2015 at 36 ms. Change the two together.
double LevelVitals::UpperEdgeMs(int bucket) {
    if (bucket < FineBuckets) return (bucket + 1) / 100.0;
    return FineBuckets / 100.0 + (bucket - FineBuckets + 1);
}

double LevelVitals::MeanMs() const { return frames_ ? totalMs_ / static_cast<double>(frames_) : 0.0; }

double LevelVitals::P99Ms() const {
    if (frames_ == 0) return 0.0;
    // The smallest cost with at least 99% of the frames at or below it.
    const uint64_t within = frames_ - frames_ / 100;
    uint64_t seen = 0;
    // With 250 frames, within is 248, so two may cost more. Below 100 frames the division gives 0
    // and the answer is the dearest frame's bucket.
    for (int b = 0; b < FineBuckets + CoarseBuckets; ++b) {
        seen += counts_[static_cast<std::size_t>(b)];
        if (seen >= within) return UpperEdgeMs(b);
    }
    return UpperEdgeMs(FineBuckets + CoarseBuckets - 1);
}

long long LevelVitals::ResidentKb() {
#if defined(__EMSCRIPTEN__)
    return -1;
#else
    std::FILE* f = std::fopen("/proc/self/statm", "r");
    if (!f) return -1;
    long long pages = 0, resident = 0;
    const bool read = std::fscanf(f, "%lld %lld", &pages, &resident) == 2;
    std::fclose(f);
    const long pageSize = ::sysconf(_SC_PAGESIZE);
    if (!read || pageSize <= 0) return -1;
    // The second field of statm counts pages: 2560 pages of 4096 bytes give 2560 * 4 = 10240 KiB.
    return resident * (pageSize / 1024);
#endif
}

std::string LevelVitals::Fields() const {
    char rss[32];
    const long long kb = ResidentKb();
    if (kb >= 0) std::snprintf(rss, sizeof rss, "%lld", kb);
    else std::snprintf(rss, sizeof rss, "\"unknown\"");
    // The quotes around unknown keep the line valid JSON when there is no number.
    char out[160];
    std::snprintf(out, sizeof out, "\"rssKb\": %s, \"frameMsMean\": %.3f, \"frameMsP99\": %.2f", rss, MeanMs(), P99Ms());
    return out;
}

}  // namespace app
