// Code-made sprites for the interface look: a white rounded rectangle for nine-sliced panels
// and buttons, its soft shadow, and a disc for joystick rings and dots. Made once per size and
// shared; tint them with the image's colour.
#pragma once

#include <memory>

#include "engine/render/Image.h"   // Required for: Image

namespace eng::UiShapes {

// A white rounded rectangle with anti-aliased edges, (2 * radius + 2) pixels square: draw it
// Sliced with sliceBorder = radius + 1 (28 matches the art direction's panels at sliceScale 1).
std::shared_ptr<const Image> RoundedRect(int radius);
// A black rounded rectangle blurred by blur pixels, alpha fading out: draw it Sliced with
// sliceBorder = radius + blur, a little larger than and below its panel.
std::shared_ptr<const Image> SoftShadow(int radius, int blur);
// A white anti-aliased disc of the given radius; with ringWidth > 0, a ring of that width.
std::shared_ptr<const Image> Disc(int radius, int ringWidth = 0);

}  // namespace eng::UiShapes
