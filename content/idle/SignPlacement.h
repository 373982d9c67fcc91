// Where the world's signs may stand on screen: inside the safe area, below the top bar and what
// hangs under it, so no sign lies under the bank's counter, the sound switch or NEXT LEVEL and
// none is cut by the screen's edge. A sign whose point leaves that region stays at its edge.
#pragma once

#include <span>

#include "engine/core/Math.h"
#include "engine/input/Input.h"
#include "engine/ui/PixelRect.h"

namespace content {

// The region in screen pixels (origin bottom left) on a screen of that size and safe area.
eng::PixelRect SignRegion(eng::Vec2 screenSize, const eng::ScreenInsets& reported);
// The region of the engine's current screen.
eng::PixelRect SignRegionNow();
// center moved the least so that a box of halfSize around it lies inside region; centred on an
// axis where the box is wider than the region.
eng::Vec2 KeepInside(eng::Vec2 center, eng::Vec2 halfSize, const eng::PixelRect& region);
// Spreads signs of one size (halfSize around each centre) apart until no two lie closer than
// gap, each moved along the axis it overlaps its neighbour least on, all kept inside region.
// The same centres in the same order always spread the same way.
void Spread(std::span<eng::Vec2> centers, eng::Vec2 halfSize, float gap, const eng::PixelRect& region);

}  // namespace content
