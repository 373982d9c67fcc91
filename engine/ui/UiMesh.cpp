// Image and label geometry: whole, nine-sliced and filled images; glyph quads with outline and bold.
#include "engine/ui/UiMesh.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/Font.h"
#include "engine/ui/Label.h"
#include "engine/ui/UiImage.h"

namespace eng::UiMesh {

namespace {

// The alphas are multiplied as floats before the conversion to 8 bits, so rounding happens once.
Rgba8 Fade(Color c, float alpha) { return c.WithAlpha(c.a * alpha).ToRgba8(); }

// A local rectangle (reference pixels) with its uv rectangle, mapped to the screen.
void AddLocalRect(UiDrawList& list, const Image* texture, const Affine2& toScreen, Vec2 min, Vec2 max, Vec2 uvMin,
                  Vec2 uvMax, Rgba8 color) {
    // Corners run counter-clockwise from the bottom left in local space. Each is transformed on
    // its own, so a rotated or unevenly scaled rectangle keeps its shape.
    list.AddQuad(texture, {toScreen.Apply(min), uvMin, color}, {toScreen.Apply({max.x, min.y}), {uvMax.x, uvMin.y}, color},
                 {toScreen.Apply(max), uvMax, color}, {toScreen.Apply({min.x, max.y}), {uvMin.x, uvMax.y}, color});
}

// Needs a sprite with pixels, since its width and height are divisors below; AppendImage checks
// this first.
void AppendSliced(UiDrawList& list, const UiImage& image, const UiPlacement& p, Rgba8 color) {
    const Image* texture = image.sprite.get();
    const Vec2 size = p.Size();
    const float border = std::max(image.sliceBorder, 0.0f);
    // The corners shrink together when the rectangle is smaller than two of them.
    const Vec2 edge = glm::min(Vec2(border * std::max(image.sliceScale, 0.0f)), size * 0.5f);
    // The uv border keeps its full size even when the corners on screen shrink, so they are
    // squeezed, not cropped. A border of 28 on a 64-pixel sprite is 0.4375; at scale 2 it is 56
    // units wide, or 40 in a rectangle 80 wide.
    const Vec2 uvEdge = Vec2(border / static_cast<float>(texture->width), border / static_cast<float>(texture->height));
    const float xs[4] = {p.min.x, p.min.x + edge.x, p.max.x - edge.x, p.max.x};
    const float ys[4] = {p.min.y, p.min.y + edge.y, p.max.y - edge.y, p.max.y};
    const float us[4] = {image.uvMin.x, image.uvMin.x + uvEdge.x, image.uvMax.x - uvEdge.x, image.uvMax.x};
    const float vs[4] = {image.uvMin.y, image.uvMin.y + uvEdge.y, image.uvMax.y - uvEdge.y, image.uvMax.y};
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) {
            // When the corners meet, the middle column or row has no extent and is skipped.
            if (xs[col + 1] <= xs[col] || ys[row + 1] <= ys[row]) continue;
            AddLocalRect(list, texture, p.toScreen, {xs[col], ys[row]}, {xs[col + 1], ys[row + 1]}, {us[col], vs[row]},
                         {us[col + 1], vs[row + 1]}, color);
        }
}

// A point on the square [-1, 1]^2's edge, degrees clockwise from the top (mirrored when counter-clockwise).
Vec2 SquareEdge(float degrees, bool clockwise) {
    const float radians = degrees * Deg2Rad;
    Vec2 d(std::sin(radians), std::cos(radians));
    if (!clockwise) d.x = -d.x;
    // Dividing by the larger component pushes the point from the circle out to the square: 45
    // degrees goes from about (0.707, 0.707) to (1, 1). The larger component is at least about
    // 0.707, so this never divides by zero.
    const float m = std::max(std::fabs(d.x), std::fabs(d.y));
    return d / m;
}

// Builds the sweep from up to four quads, one per quarter turn, each fanning out from the centre.
// Works without a sprite too, as the texture is only passed on.
void AppendRadial(UiDrawList& list, const UiImage& image, const UiPlacement& p, float fill, Rgba8 color) {
    const Image* texture = image.sprite.get();
    const bool clockwise = !image.fillFromEnd;
    const Vec2 mid = (p.min + p.max) * 0.5f, half = p.Size() * 0.5f;
    const Vec2 uvMid = (image.uvMin + image.uvMax) * 0.5f, uvHalf = (image.uvMax - image.uvMin) * 0.5f;
    // The same point n of the unit square sets both position and uv, so the sprite stays fixed
    // while the sweep uncovers it.
    const auto vertex = [&](Vec2 n) { return UiVertex{p.toScreen.Apply(mid + n * half), uvMid + n * uvHalf, color}; };
    const float sweep = fill * 360.0f;
    for (int quadrant = 0; quadrant < 4; ++quadrant) {
        const float start = 90.0f * static_cast<float>(quadrant);
        if (sweep <= start) break;
        const float span = std::min(sweep - start, 90.0f);
        const Vec2 a = SquareEdge(start, clockwise);
        // The square's corner lies 45 degrees into each quarter. A fill of 0.375 sweeps 135
        // degrees: one full quarter, then a span of 45 where corner and end coincide and the quad
        // collapses to a triangle. Without this point the edge would cut straight across the
        // corner.
        const Vec2 corner = SquareEdge(start + std::min(span, 45.0f), clockwise);
        const Vec2 end = SquareEdge(start + span, clockwise);
        list.AddQuad(texture, vertex(Vec2(0.0f)), vertex(a), vertex(corner), vertex(end));
    }
}

}  // namespace

void AppendImage(UiDrawList& list, const UiImage& image, const UiPlacement& p, float alpha) {
    const float a = image.color.a * alpha;
    if (a <= 0.0f) return;
    const Rgba8 color = Fade(image.color, alpha);
    // A sprite without pixels is treated as no sprite, giving a plain colour rectangle.
    const Image* texture = image.sprite && !image.sprite->IsEmpty() ? image.sprite.get() : nullptr;
    switch (image.type) {
    case ImageType::Sliced:
        // Without a sprite or a border there is nothing to slice, so the image is drawn whole.
        if (texture && image.sliceBorder > 0.0f) {
            AppendSliced(list, image, p, color);
            return;
        }
        break;
    case ImageType::Filled: {
        // std::clamp would let NaN through, so a fill that is not finite counts as empty.
        const float fill = std::isfinite(image.fillAmount) ? std::clamp(image.fillAmount, 0.0f, 1.0f) : 0.0f;
        if (fill <= 0.0f) return;
        if (image.fillMethod == FillMethod::Radial360) {
            AppendRadial(list, image, p, fill, color);
            return;
        }
        const int axis = image.fillMethod == FillMethod::Horizontal ? 0 : 1;
        Vec2 min = p.min, max = p.max, uvMin = image.uvMin, uvMax = image.uvMax;
        // Position and uv are cut by the same fraction, so the sprite is cropped, not squashed. A
        // width of 200 filled to 0.25 shows 50 units with uv 0 to 0.25, or 0.75 to 1 from the far
        // end.
        const float length = (p.max[axis] - p.min[axis]) * fill;
        const float uvLength = (image.uvMax[axis] - image.uvMin[axis]) * fill;
        if (image.fillFromEnd) {
            min[axis] = max[axis] - length;
            uvMin[axis] = uvMax[axis] - uvLength;
        } else {
            max[axis] = min[axis] + length;
            uvMax[axis] = uvMin[axis] + uvLength;
        }
        AddLocalRect(list, texture, p.toScreen, min, max, uvMin, uvMax, color);
        return;
    }
    case ImageType::Simple:
        break;
    }
    AddLocalRect(list, texture, p.toScreen, p.min, p.max, image.uvMin, image.uvMax, color);
}

void AppendLabel(UiDrawList& list, const Label& label, const UiPlacement& p, float alpha) {
    const Font& font = Font::Default();
    const float fontSize = label.style.fontSize;
    if (!font.IsLoaded() || !(fontSize > 0.0f) || label.Text().empty()) return;
    const TextLayout& layout = label.LayoutInBox(p.Size());
    if (layout.Glyphs().empty()) return;

    // Glyphs are picked from the atlas nearest their size on screen.
    const float pixelsPerUnit = glm::length(p.toScreen.axisY);
    const float screenSize = fontSize * pixelsPerUnit;
    if (screenSize < 0.5f) return;
    const float toLocal = fontSize / screenSize;
    const Vec2 topLeft(p.min.x, p.max.y);
    const float boldShift = BoldExtraAdvance * fontSize;

    // Each glyph is one quad: the atlas's red channel gives the outline around the fill. The quad
    // grows by the outline (and a pixel for its soft edge) so the outline has room.
    const bool outlined = label.outlineWidth > 0.0f && label.outlineColor.a * alpha > 0.0f;
    const bool filled = label.color.a * alpha > 0.0f;
    if (!outlined && !filled) return;
    const Rgba8 outlineColor = outlined ? Fade(label.outlineColor, alpha) : Rgba8{0, 0, 0, 0};
    const auto addGlyph = [&](const GlyphQuad& q, Vec2 at, Rgba8 fill, Rgba8 outline) {
        // Outline width and growth in atlas pixels, kept inside the distance the atlas holds.
        // The outline's soft edge (half a screen pixel past its width) stays inside the reach:
        // past it the atlas holds no distance and a capped outline would fill the whole quad.
        const float most = std::max(q.outlineReach - 0.5f / q.atlasPixel, 0.0f);
        const float width = outline.a > 0 ? std::min(label.outlineWidth / toLocal / q.atlasPixel, most) : 0.0f;
        const float grow = outline.a > 0 ? std::min(width + 1.0f / q.atlasPixel, q.outlineReach) : 0.0f;
        const Vec2 growLocal(grow * q.atlasPixel * toLocal);
        const Vec2 min = at + q.min * toLocal - growLocal, max = at + q.max * toLocal + growLocal;
        const Vec2 uvMin = q.uvMin - q.uvPerPixel * grow, uvMax = q.uvMax + q.uvPerPixel * grow;
        const Vec2 glyph(width / q.outlineReach, q.outlineReach * q.atlasPixel);
        const Affine2& m = p.toScreen;
        list.AddQuad(q.atlas, {m.Apply(min), uvMin, fill, outline, glyph},
                     {m.Apply({max.x, min.y}), {uvMax.x, uvMin.y}, fill, outline, glyph},
                     {m.Apply(max), uvMax, fill, outline, glyph},
                     {m.Apply({min.x, max.y}), {uvMin.x, uvMax.y}, fill, outline, glyph});
    };
    const Rgba8 clear{0, 0, 0, 0};
    for (const LaidGlyph& g : layout.Glyphs()) {
        GlyphQuad q;
        if (g.codepoint == ' ' || !font.Quad(g.codepoint, screenSize, q)) continue;
        Rgba8 fill = clear;
        if (filled) {
            const Color c = g.hasTagColor ? g.tagColor.WithAlpha(g.tagColor.a * label.color.a) : label.color;
            fill = Fade(c, alpha);
        }
        const Vec2 pen = topLeft + g.pen;
        if (!g.bold) {
            addGlyph(q, pen, fill, outlineColor);
            continue;
        }
        // Bold is the glyph twice, a little apart: both outlines go under both fills.
        const Vec2 shifted = pen + Vec2(boldShift, 0.0f);
        if (outlined) addGlyph(q, pen, clear, outlineColor);
        addGlyph(q, shifted, fill, outlineColor);
        if (filled) addGlyph(q, pen, fill, clear);
    }
}

}  // namespace eng::UiMesh
