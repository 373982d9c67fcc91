// The window's frame pacing, on a clock of numbers: a swap that waits for the display is left
// alone, one that does not is held to the display's rate.
#include <gtest/gtest.h>

#include "engine/platform/desktop/FramePacer.h"

namespace eng {
namespace {

// Feeds frames that each take `work` seconds plus what the pacer asks to wait; returns the mean
// frame interval over the last second of `seconds`.
double MeanInterval(FramePacer& pacer, double work, double seconds) {
    double now = 0.0, windowStart = 0.0;
    int framesInWindow = 0;
    while (now < seconds) {
        now += work;
        now += pacer.AfterSwap(now);
        if (now >= seconds - 1.0) {
            if (framesInWindow == 0) windowStart = now;
            ++framesInWindow;
        }
    }
    return framesInWindow > 1 ? (now - windowStart) / (framesInWindow - 1) : 0.0;
}

TEST(FramePacer, HoldsAFreeRunningWindowToTheDisplayRateAndLeavesAPacedOneAlone) {
    struct Case {
        const char* what;
        double hz, work;
        bool paces;
        double interval;
    };
    const Case cases[] = {
        {"a swap that waits for a 60 Hz display", 60, 1.0 / 60, false, 1.0 / 60},
        {"a swap that waits for a 120 Hz display", 120, 1.0 / 120, false, 1.0 / 120},
        {"a swap that does not wait: 500 frames a second", 60, 0.002, true, 1.0 / 60},
        {"the same where the rate cannot be read", 0, 0.002, true, 1.0 / 60},
        {"a slow frame (30 a second) is never slowed more", 60, 1.0 / 30, false, 1.0 / 30},
    };
    for (const Case& c : cases) {
        FramePacer pacer(c.hz);
        const double interval = MeanInterval(pacer, c.work, 5.0);
        EXPECT_EQ(pacer.IsPacing(), c.paces) << c.what;
        EXPECT_NEAR(interval, c.interval, 0.05 * c.interval) << c.what;
    }
}

TEST(FramePacer, AFewQuickFramesDoNotStartPacingAndALateFrameIsNotMadeUpFor) {
    FramePacer pacer(60);
    double now = 0.0;
    for (int i = 0; i < FramePacer::QuickFramesToPace - 1; ++i) EXPECT_EQ(pacer.AfterSwap(now += 0.001), 0.0);
    EXPECT_EQ(pacer.AfterSwap(now += 1.0 / 60), 0.0);   // a display-paced frame: the count starts again
    EXPECT_FALSE(pacer.IsPacing());
    for (int i = 0; i <= FramePacer::QuickFramesToPace; ++i) now += 0.001 + pacer.AfterSwap(now + 0.001);
    ASSERT_TRUE(pacer.IsPacing());
    // A frame that took 0.1 s: the next starts right away, not early to catch up the lost frames.
    now += 0.1;
    EXPECT_EQ(pacer.AfterSwap(now), 0.0);
    EXPECT_NEAR(pacer.AfterSwap(now + 0.001), 1.0 / 60 - 0.001, 1e-9);
}

}  // namespace
}  // namespace eng
