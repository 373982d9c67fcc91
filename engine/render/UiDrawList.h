// What the interface hands the renderer each frame: screen-space quads in draw order (canvases
// by sort order, parents before children), drawn over the 3D scene with straight-alpha blending
// (src alpha, one minus src alpha), no depth test and no face culling (mirrored or
// radial-fill quads may wind either way). Built by UiSystem after the after-frame calls.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Image.h"   // Required for: Image (a quad's texture) and Rgba8

namespace eng {

struct UiVertex {
    Vec2 position{0.0f};   // screen pixels, origin bottom left, y up
    Vec2 uv{0.0f};         // (0, 0) is the bottom-left corner of the texture (Image stores bottom row first)
    Rgba8 color{};         // multiplies the texture sample; straight alpha
    // Glyphs only (glyph.y > 0): the texture is a font atlas whose alpha is the fill and whose red
    // is the distance outside the glyph in units of the atlas's reach. The outline covers where
    // that distance is under glyph.x; glyph.y turns those units into screen pixels (edge softness).
    // The outline is drawn in `outline` under the fill, which then takes `color` with the texture's
    // red ignored. glyph.y == 0: a plain textured quad.
    Rgba8 outline{};
    Vec2 glyph{0.0f};
};

// A run of consecutive quads that share one texture.
struct UiDrawBatch {
    const Image* texture = nullptr;   // nullptr: plain colour (sample as opaque white)
    uint32_t firstQuad = 0;
    uint32_t quadCount = 0;
};

class UiDrawList {
public:
    UiDrawList();

    // Four vertices per quad: bottom-left, bottom-right, top-right, top-left (counter-clockwise
    // on screen); draw each as triangles (0, 1, 2) and (0, 2, 3). A quad may be degenerate
    // (two equal corners) where a radial fill needs a triangle.
    const std::vector<UiVertex>& Vertices() const { return vertices_; }
    const std::vector<UiDrawBatch>& Batches() const { return batches_; }
    std::size_t QuadCount() const { return vertices_.size() / 4; }
    bool IsEmpty() const { return vertices_.empty(); }
    // The screen the quads were laid out for, pixels.
    Vec2 ScreenSize() const { return screenSize_; }
    // The engine frame this list was built in (0 before the first build).
    uint64_t Frame() const { return frame_; }

    // --- Writing (UiSystem). Capacity is kept, so a steady interface allocates nothing.
    void Begin(Vec2 screenSize, uint64_t frame);
    void AddQuad(const Image* texture, const UiVertex& v0, const UiVertex& v1, const UiVertex& v2,
                 const UiVertex& v3);
    // An axis-aligned quad with uv from uvMin (bottom left) to uvMax (top right).
    void AddRect(const Image* texture, Vec2 min, Vec2 max, Vec2 uvMin, Vec2 uvMax, Rgba8 color);

private:
    std::vector<UiVertex> vertices_;
    std::vector<UiDrawBatch> batches_;
    Vec2 screenSize_{0.0f};
    uint64_t frame_ = 0;
};

}  // namespace eng
