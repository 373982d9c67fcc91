// The per-level figures the autoplay prints: frame cost percentiles from the histogram, and the
// resident memory read from the system.
#include <cstring>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "app/common/LevelVitals.h"

namespace {

// Feeds LevelVitals frame times whose mean and 99% figure were worked out by hand, and checks what
// it reports. A level's figures begin at Start() and grow with each added frame, whether its time
// is handed in or measured by Frame(). Resident memory stands apart from this: it is read for the
// whole process, without a started level.
TEST(LevelVitals, MeanAndP99OfTheLevelsFrames) {
    struct Case {
        const char* what;
        int fast, slow;
        double fastMs, slowMs;
        double mean, p99;
    };
    // The mean uses the exact times: (99 * 1 + 50) / 100 = 1.49. The 99% figure is the upper edge
    // of a bucket, so 1.0 gives 1.01 and 0.254 gives 0.26, while 50 gives 51 because buckets are
    // coarser up there.
    const Case cases[] = {
        {"one slow frame in a hundred stays outside the 99%", 99, 1, 1.0, 50.0, 1.49, 1.01},
        {"two slow frames in a hundred reach it", 98, 2, 1.0, 50.0, 1.98, 51.0},
        {"a frame beyond the histogram counts in its last bucket", 0, 10, 0.0, 5000.0, 5000.0, 1020.0},
        {"sub-millisecond frames keep their resolution", 100, 0, 0.254, 0.0, 0.254, 0.26},
    };
    for (const Case& c : cases) {
        app::LevelVitals vitals;
        vitals.Start();
        for (int i = 0; i < c.fast; ++i) vitals.Add(c.fastMs);
        for (int i = 0; i < c.slow; ++i) vitals.Add(c.slowMs);
        EXPECT_EQ(vitals.Frames(), static_cast<uint64_t>(c.fast + c.slow)) << c.what;
        EXPECT_NEAR(vitals.MeanMs(), c.mean, 1e-6) << c.what;
        EXPECT_NEAR(vitals.P99Ms(), c.p99, 1e-6) << c.what;
    }
}

TEST(LevelVitals, ANewLevelStartsItsFiguresAfresh) {
    app::LevelVitals vitals;
    vitals.Start();
    for (int i = 0; i < 50; ++i) vitals.Add(30.0);
    vitals.Start();
    EXPECT_EQ(vitals.Frames(), 0u);
    EXPECT_EQ(vitals.P99Ms(), 0.0);
    vitals.Add(2.0);
    EXPECT_NEAR(vitals.MeanMs(), 2.0, 1e-9);
    EXPECT_NEAR(vitals.P99Ms(), 2.01, 1e-9);
    // Frame() measures from its previous call; the first call only starts the clock.
    vitals.Start();
    vitals.Frame();
    EXPECT_EQ(vitals.Frames(), 0u);
    vitals.Frame();
    EXPECT_EQ(vitals.Frames(), 1u);
}

TEST(LevelVitals, ResidentMemoryFollowsWhatTheProcessTouches) {
    const long long before = app::LevelVitals::ResidentKb();
    ASSERT_GT(before, 0) << "this platform reads /proc/self/statm";
    constexpr std::size_t Bytes = 64u << 20;
    std::unique_ptr<char[]> block(new char[Bytes]);
    // Fresh pages usually become resident only when written, so the allocation alone would not
    // raise the figure.
    std::memset(block.get(), 1, Bytes);
    const long long after = app::LevelVitals::ResidentKb();
    // Copying a byte into a volatile gives the writes above a visible use, so they are not simply
    // dropped as dead.
    volatile char keep = block[Bytes / 2];
    (void)keep;
    // In KiB: 64 MiB is 65536, most of which must now be resident.
    EXPECT_GT(after - before, 48 * 1024) << before << " -> " << after;

    const std::string fields = app::LevelVitals().Fields();
    EXPECT_EQ(fields.find("\"rssKb\": "), 0u) << fields;
    EXPECT_EQ(fields.find("unknown"), std::string::npos) << fields;
    EXPECT_NE(fields.find("\"frameMsMean\": 0.000, \"frameMsP99\": 0.00"), std::string::npos) << fields;
}

}  // namespace
