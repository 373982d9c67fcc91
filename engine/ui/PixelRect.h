// An axis-aligned rectangle in screen pixels (origin bottom left, y up): what an interface
// rectangle reports as its place on screen, e.g. to size a screen-space collider.
#pragma once

#include "engine/core/Math.h"

namespace eng {

struct PixelRect {
    Vec2 min{0.0f};   // bottom-left corner, pixels
    Vec2 max{0.0f};   // top-right corner, pixels

    Vec2 Size() const { return max - min; }
    Vec2 Center() const { return (min + max) * 0.5f; }
    float Width() const { return max.x - min.x; }
    float Height() const { return max.y - min.y; }
    // Edges count as inside.
    bool Contains(Vec2 p) const { return p.x >= min.x && p.y >= min.y && p.x <= max.x && p.y <= max.y; }
};

}  // namespace eng
