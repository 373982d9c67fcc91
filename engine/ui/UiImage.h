// An interface image: a coloured rectangle, optionally textured with a sprite, drawn whole,
// nine-sliced (corners kept at their size: rounded panels) or filled to a fraction (progress
// bars, radial timers). With raycastTarget it takes touches: a touch over it belongs to the interface.
#pragma once

#include <memory>

#include "engine/scene/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Color.h"   // Required for: Color (header-only, shared with the renderer)
#include "engine/render/Image.h"   // Required for: Image, the sprite's pixels

namespace eng {

enum class ImageType : uint8_t { Simple, Sliced, Filled };
enum class FillMethod : uint8_t {
    Horizontal,   // grows from the left edge (or the right with fillFromEnd)
    Vertical,     // grows from the bottom edge (or the top with fillFromEnd)
    Radial360,    // sweeps from the top, clockwise (counter-clockwise with fillFromEnd)
};

class UiImage : public Cloneable<UiImage> {
public:
    Color color = Color::White();       // multiplies the sprite; alpha 0 draws nothing but still takes touches
    std::shared_ptr<const Image> sprite;   // none: a plain colour rectangle
    Vec2 uvMin{0.0f, 0.0f};                // part of the sprite to show (texture coordinates, bottom left ..
    Vec2 uvMax{1.0f, 1.0f};                // .. top right)

    ImageType type = ImageType::Simple;
    // Sliced: sprite pixels kept unscaled at each edge, and reference pixels per sprite pixel
    // there (2 draws a 28-pixel corner of the sprite 56 pixels wide).
    float sliceBorder = 0.0f;
    float sliceScale = 1.0f;

    // Filled: the part drawn, 0..1 (clamped), and how it grows.
    float fillAmount = 1.0f;
    FillMethod fillMethod = FillMethod::Horizontal;
    bool fillFromEnd = false;

    bool raycastTarget = true;
};

}  // namespace eng
