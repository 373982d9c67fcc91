// The window's frame pacing (FramePacer.h).
#include "engine/platform/desktop/FramePacer.h"

#include <algorithm>

namespace eng {

FramePacer::FramePacer(double displayHz) : period_(1.0 / (displayHz > 0.0 ? displayHz : 60.0)) {}

double FramePacer::AfterSwap(double now) {
    const double last = lastSwap_;
    lastSwap_ = now;
    if (!pacing_) {
        if (last < 0.0) return 0.0;
        quickFrames_ = now - last < 0.5 * period_ ? quickFrames_ + 1 : 0;
        if (quickFrames_ < QuickFramesToPace) return 0.0;
        pacing_ = true;
        next_ = now;
    }
    // One period after the last frame's start; a frame that ran late starts the count again
    // rather than rushing the next ones to catch up.
    next_ += period_;
    if (next_ < now) next_ = now;
    return std::max(0.0, next_ - now);
}

}  // namespace eng
