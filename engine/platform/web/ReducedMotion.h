// Follows the browser's prefers-reduced-motion setting into eng::ReducedMotion, now and
// whenever the player changes it.
#pragma once

namespace eng {

void FollowReducedMotionSetting();

}  // namespace eng
