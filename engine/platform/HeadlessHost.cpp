// The headless frame loop.
#include "engine/platform/HeadlessHost.h"

namespace eng {

// Each pass feeds the coming frame's scripted touches before the tick, then asks the hook; a frame
// whose hook returns false still counts.
uint64_t HeadlessHost::Run(uint64_t frames, float frameTime) {
    uint64_t ran = 0;
    for (; ran < frames; ++ran) {
        uint64_t frame = engine_.Time().frameCount + 1;
        if (script_) script_->Feed(frame, touches_);
        engine_.Tick(frameTime);
        if (hook_ && !hook_(frame)) {
            ++ran;
            break;
        }
    }
    return ran;
}

}  // namespace eng
