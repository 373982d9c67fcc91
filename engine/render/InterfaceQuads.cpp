/*
 * Turns the overlay's draw list into quads for the frame's stream, leaving out what cannot be
 * seen. FirstShownInterfaceQuad finds the last plain quad that hides the whole screen, and
 * StreamInterface starts from the index it is given. Both count quads across the whole list, four
 * vertices each, so the index from one fits the other.
 */
#include "engine/render/InterfaceQuads.h"

#include <algorithm>

#include "engine/render/ScreenOverlay.h"

namespace eng {

// The result is the covering quad's own index, so that quad is still drawn. covered tells a 0 that
// means quad 0 covers the screen from a 0 that means none does.
uint32_t FirstShownInterfaceQuad(ScreenOverlay* overlay, bool& covered) {
    covered = false;
    if (!overlay) return 0;
    const UiDrawList& list = overlay->DrawList();
    const Vec2 size = list.ScreenSize();
    const auto& verts = list.Vertices();
    uint32_t first = 0;
    for (const UiDrawBatch& b : list.Batches()) {
        if (b.texture) continue;
        // Stops where four whole vertices are no longer left: with 10 vertices, quads 0 and 1 are
        // read and quad 2, needing 12, is not.
        for (uint32_t q = b.firstQuad; q < b.firstQuad + b.quadCount && (q + 1) * 4 <= verts.size(); ++q) {
            const UiVertex* v = &verts[q * 4];
            bool opaque = true;
            Vec2 lo = v[0].position, hi = v[0].position;
            for (int k = 0; k < 4; ++k) {
                opaque = opaque && v[k].color.a == 255 && v[k].glyph.y <= 0.0f;
                lo = glm::min(lo, v[k].position);
                hi = glm::max(hi, v[k].position);
            }
            // The box must reach every screen edge: on a 1920 x 1080 screen, one ending at x =
            // 1919 does not count.
            if (!opaque || lo.x > 0.0f || lo.y > 0.0f || hi.x < size.x || hi.y < size.y) continue;
            // An upright rectangle (each corner on its box's corners), not a turned one.
            bool upright = true;
            for (int k = 0; k < 4; ++k)
                upright = upright && (v[k].position.x == lo.x || v[k].position.x == hi.x) &&
                          (v[k].position.y == lo.y || v[k].position.y == hi.y);
            // Opposite corners must differ, or a quad folded onto itself could pass the corner
            // test without filling its box.
            const bool wide = v[0].position != v[2].position && v[1].position != v[3].position;
            if (upright && wide) {
                // No break here: a later cover hides an earlier one, so with covers at 3 and 40
                // the result is 40.
                first = q;
                covered = true;
            }
        }
    }
    return first;
}

void StreamInterface(QuadStream& stream, ScreenOverlay* overlay, uint32_t firstShown, int width, int height, Mat4& screenProj,
                     int& uiQuads) {
    // Set before the null check so that screenProj is filled in even without an overlay.
    screenProj = glm::ortho(0.0f, static_cast<float>(width), 0.0f, static_cast<float>(height), -1.0f, 1.0f);
    if (!overlay) return;
    const UiDrawList& list = overlay->DrawList();
    Vec2 size = list.ScreenSize();
    // A zero size keeps the pixel projection, as ortho would divide by zero.
    if (size.x > 0.0f && size.y > 0.0f) screenProj = glm::ortho(0.0f, size.x, 0.0f, size.y, -1.0f, 1.0f);
    const auto& verts = list.Vertices();
    for (const UiDrawBatch& b : list.Batches()) {
        // Drops batches wholly before firstShown: quads 10 to 14 go when it is 15, while 12 keeps
        // the batch and starts inside it.
        if (b.firstQuad + b.quadCount <= firstShown) continue;
        stream.BeginRun(b.texture, BlendMode::Transparent, StreamSpace::Screen, false);
        for (uint32_t q = std::max(b.firstQuad, firstShown); q < b.firstQuad + b.quadCount && (q + 1) * 4 <= verts.size(); ++q) {
            SpriteVertex sv[4];
            for (int k = 0; k < 4; ++k) {
                const UiVertex& u = verts[q * 4 + k];
                sv[k] = SpriteVertex{u.position.x, u.position.y, 0.0f, u.uv.x, u.uv.y, u.color.r, u.color.g, u.color.b,
                                     u.color.a, u.outline.r, u.outline.g, u.outline.b, u.outline.a, u.glyph.x, u.glyph.y};
            }
            // A quad with no alpha at any corner blends to nothing (hidden screens, faded
            // canvases): skipping it saves its pixels and changes none.
            if ((sv[0].a | sv[1].a | sv[2].a | sv[3].a | sv[0].outA | sv[1].outA | sv[2].outA | sv[3].outA) == 0) continue;
            // A refused quad ends the whole pass, not just this batch; uiQuads counts only the
            // accepted ones, on top of its earlier value.
            if (!stream.Quad(sv[0], sv[1], sv[2], sv[3])) return;
            ++uiQuads;
        }
    }
}

}  // namespace eng
