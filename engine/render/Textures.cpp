// The code-made textures, the shape fills and the text painter. stb_truetype is
// compiled static here so that it cannot clash with the interface's own copy.
#include "engine/render/Textures.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/EmbeddedFont.h"

#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>

namespace eng::Textures {
namespace {

// Paints shapes, text and patterns into images on the CPU. The fills and DrawText work out how
// much of a pixel is covered, from 0 to 1, and pass it to Blend, which mixes the colour in; the
// pattern makers set pixels directly in an image of their own. DrawText takes its glyphs from one
// embedded font loaded on first use. It marks the image changed itself, whereas the two fills
// leave that to their caller.
struct Font {
    stbtt_fontinfo info{};
    bool ok = false;
};

// The interface's embedded font: the same face, and readable on every host.
const Font& LoadFont() {
    // The initialiser runs once, so a font that fails to load is logged once and stays unusable
    // for the rest of the run.
    static Font font = [] {
        Font f;
        const uint8_t* data = embedded::DejaVuSansBoldData;
        // The size is tested first, so an empty font is not read at all.
        f.ok = embedded::DejaVuSansBoldSize > 0 && stbtt_InitFont(&f.info, data, stbtt_GetFontOffsetForIndex(data, 0));
        if (!f.ok) Log::Line("textures: the embedded font is not usable; painted text is left out");
        return f;
    }();
    return font;
}

float Smooth(float e0, float e1, float x) {
    // The edges must differ, since their difference divides. A quarter of the way between them
    // gives 0.0625 * 2.5, about 0.156.
    float t = std::clamp((x - e0) / (e1 - e0), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

// Paints colour c over pixel (x, y) with coverage a (0..1), straight alpha.
void Blend(Image& img, int x, int y, Color c, float a) {
    // Pixels outside the image are skipped here, which lets the fills loop over their full bounds
    // without clipping.
    if (!img.Contains(x, y) || a <= 0.0f) return;
    uint8_t* p = &img.pixels[(static_cast<std::size_t>(y) * img.width + x) * 4];
    float sa = std::clamp(a * c.a, 0.0f, 1.0f), da = p[3] / 255.0f;
    if (sa == 1.0f) {   // fully covered by an opaque colour: what the mix below gives, without it
        p[0] = static_cast<uint8_t>(std::clamp(c.r, 0.0f, 1.0f) * 255.0f + 0.5f);
        p[1] = static_cast<uint8_t>(std::clamp(c.g, 0.0f, 1.0f) * 255.0f + 0.5f);
        p[2] = static_cast<uint8_t>(std::clamp(c.b, 0.0f, 1.0f) * 255.0f + 0.5f);
        p[3] = 255;
        return;
    }
    float oa = sa + da * (1.0f - sa);
    auto mix = [&](float src, uint8_t dst) {
        float d = dst / 255.0f;
        // Dividing by oa turns the weighted sum back into straight alpha. White at 0.5 over black
        // at 0.5 has oa = 0.75, so the colour is 0.5 / 0.75, stored as 170; without the division
        // it would come out too dark.
        float v = oa > 0.0f ? (src * sa + d * da * (1.0f - sa)) / oa : 0.0f;
        return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
    };
    p[0] = mix(c.r, p[0]);
    p[1] = mix(c.g, p[1]);
    p[2] = mix(c.b, p[2]);
    p[3] = static_cast<uint8_t>(oa * 255.0f + 0.5f);
}

}  // namespace

void FillRoundedRect(Image& img, float x0, float y0, float x1, float y1, float radius, Color c) {
    img.Painted();
    for (int y = static_cast<int>(y0); y < static_cast<int>(std::ceil(y1)); ++y)
        for (int x = static_cast<int>(x0); x < static_cast<int>(std::ceil(x1)); ++x) {
            float px = x + 0.5f, py = y + 0.5f;
            float qx = std::max(std::max(x0 + radius - px, px - (x1 - radius)), 0.0f);
            float qy = std::max(std::max(y0 + radius - py, py - (y1 - radius)), 0.0f);
            // Signed distance from the pixel's centre to the outline, negative inside. At a
            // straight edge with x0 = 0.5 and radius 4, pixel 0 has qx = 4 and d = 0, so it is
            // half covered. Deep inside, q is zero and d is -radius, so coverage is full from a
            // radius of 0.5 up.
            float d = std::sqrt(qx * qx + qy * qy) - radius;
            Blend(img, x, y, c, std::clamp(0.5f - d, 0.0f, 1.0f));
        }
}

void FillEllipse(Image& img, float cx, float cy, float rx, float ry, Color c) {
    img.Painted();
    // The extra pixel on each side leaves room for the soft edge.
    for (int y = static_cast<int>(cy - ry - 1); y <= static_cast<int>(cy + ry + 1); ++y)
        for (int x = static_cast<int>(cx - rx - 1); x <= static_cast<int>(cx + rx + 1); ++x) {
            float dx = (x + 0.5f - cx) / rx, dy = (y + 0.5f - cy) / ry;
            // An exact distance for a circle, an estimate otherwise. With rx = 10 and ry = 5, a
            // point 2 pixels past the long end gives 0.2 * 5 = 1, so the edge is softer there.
            // Both radii divide, so neither may be 0.
            float d = (std::sqrt(dx * dx + dy * dy) - 1.0f) * std::min(rx, ry);
            Blend(img, x, y, c, std::clamp(0.5f - d, 0.0f, 1.0f));
        }
}

bool DrawText(Image& image, std::string_view text, float cx, float cy, float pixelHeight, Color fill, Color outline,
              int outlinePx) {
    image.Painted();
    const Font& font = LoadFont();
    if (!font.ok) return false;
    float scale = stbtt_ScaleForPixelHeight(&font.info, pixelHeight);
    int ascent, descent, gap;
    stbtt_GetFontVMetrics(&font.info, &ascent, &descent, &gap);
    // Width of the line, to centre it.
    float width = 0.0f;
    // Adds up the same advances and kerning as the painting loop below; if the two differed, the
    // line would sit off centre. Text is read byte by byte, one character to a byte, so multi-byte
    // UTF-8 does not come out as its characters.
    for (std::size_t i = 0; i < text.size(); ++i) {
        int adv, lsb;
        stbtt_GetCodepointHMetrics(&font.info, static_cast<unsigned char>(text[i]), &adv, &lsb);
        width += adv * scale;
        if (i + 1 < text.size())
            width += scale * stbtt_GetCodepointKernAdvance(&font.info, static_cast<unsigned char>(text[i]),
                                                           static_cast<unsigned char>(text[i + 1]));
    }
    // Coverage of the whole line in image space (top-down rows while painting, flipped at the end).
    int w = image.width, h = image.height;
    // Coverage is collected for the whole line before any colour goes down. Painting glyph by
    // glyph would let one glyph's outline cover its neighbour's fill.
    std::vector<float> cover(static_cast<std::size_t>(w) * h, 0.0f);
    float capHeight = (ascent * 0.72f) * scale;   // digits are about cap height
    // cy counts from the bottom of the image, rows here from the top. For h = 100, cy = 30 and
    // capHeight = 20 the baseline is at 80, and the capitals span 60 to 80 around row 70.
    float baselineTop = (h - cy) + capHeight * 0.5f;   // baseline in top-down rows
    float penX = cx - width * 0.5f;
    // The rows and columns the glyphs cover: only those (and the outline around them) are painted.
    int minX = w, minY = h, maxX = -1, maxY = -1;
    for (std::size_t i = 0; i < text.size(); ++i) {
        int cp = static_cast<unsigned char>(text[i]);
        int gw = 0, gh = 0, xoff = 0, yoff = 0;
        // The fraction of penX goes into the rasteriser and its whole part into ox, so spacing
        // stays even: at 10.3 the glyph is drawn shifted by 0.3 from column 10.
        unsigned char* bmp = stbtt_GetCodepointBitmapSubpixel(&font.info, scale, scale, penX - std::floor(penX), 0.0f, cp,
                                                              &gw, &gh, &xoff, &yoff);
        int ox = static_cast<int>(std::floor(penX)) + xoff, oy = static_cast<int>(std::lround(baselineTop)) + yoff;
        for (int y = 0; y < gh; ++y)
            for (int x = 0; x < gw; ++x) {
                int tx = ox + x, ty = oy + y;
                if (tx < 0 || ty < 0 || tx >= w || ty >= h) continue;
                float& c = cover[static_cast<std::size_t>(ty) * w + tx];
                // Glyphs that overlap add their coverage, capped at 1.
                c = std::min(1.0f, c + bmp[y * gw + x] / 255.0f);
                minX = std::min(minX, tx);
                maxX = std::max(maxX, tx);
                minY = std::min(minY, ty);
                maxY = std::max(maxY, ty);
            }
        stbtt_FreeBitmap(bmp, nullptr);
        int adv, lsb;
        stbtt_GetCodepointHMetrics(&font.info, cp, &adv, &lsb);
        // Moves on even for a space, whose bitmap is empty.
        penX += adv * scale;
        if (i + 1 < text.size()) penX += scale * stbtt_GetCodepointKernAdvance(&font.info, cp, static_cast<unsigned char>(text[i + 1]));
    }
    if (maxX < 0) {   // nothing inside the image
        image.MarkChanged();
        return true;
    }
    if (outlinePx > 0) {
        const int x0 = std::max(minX - outlinePx, 0), x1 = std::min(maxX + outlinePx, w - 1);
        const int y0 = std::max(minY - outlinePx, 0), y1 = std::min(maxY + outlinePx, h - 1);
        // Each pixel takes the strongest coverage within outlinePx of it, which widens the glyphs
        // by that much. A second buffer is needed because cover must stay unwidened while
        // neighbours are read and for the fill afterwards.
        std::vector<float> ring(cover.size(), 0.0f);
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) {
                float m = 0.0f;
                for (int dy = -outlinePx; dy <= outlinePx && m < 1.0f; ++dy)
                    for (int dx = -outlinePx; dx <= outlinePx; ++dx) {
                        // Keeps the reach round: for 2 pixels the offset (1, 1) counts, as 2 <= 4,
                        // but (2, 1) does not, as 5 > 4.
                        if (dx * dx + dy * dy > outlinePx * outlinePx) continue;
                        int sx = x + dx, sy = y + dy;
                        if (sx < 0 || sy < 0 || sx >= w || sy >= h) continue;
                        m = std::max(m, cover[static_cast<std::size_t>(sy) * w + sx]);
                    }
                ring[static_cast<std::size_t>(y) * w + x] = m;
            }
        // The outline goes down first, under the glyphs too, so the soft edges of the fill blend
        // into it and not into the background. h - 1 - y flips the rows back to the image's
        // bottom-up order.
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) Blend(image, x, h - 1 - y, outline, ring[static_cast<std::size_t>(y) * w + x]);
    }
    for (int y = minY; y <= maxY; ++y)
        for (int x = minX; x <= maxX; ++x) Blend(image, x, h - 1 - y, fill, cover[static_cast<std::size_t>(y) * w + x]);
    image.MarkChanged();
    return true;
}

std::shared_ptr<Image> SoftSpot(int size, float hardness) {
    auto img = std::make_shared<Image>(size, size, Rgba8{255, 255, 255, 0});
    float c = size * 0.5f;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            float d = std::hypot(x + 0.5f - c, y + 0.5f - c) / c;
            // d is 0 at the centre and 1 at the middle of each side, so the corners are clear.
            // Hardness 0.5 gives full alpha up to d = 0.5 and half at 0.75. Capping it at 0.99
            // keeps the two edges of Smooth apart.
            float a = 1.0f - Smooth(std::clamp(hardness, 0.0f, 0.99f), 1.0f, d);
            img->SetPixel(x, y, Rgba8{255, 255, 255, static_cast<uint8_t>(a * 255.0f + 0.5f)});
        }
    img->MarkChanged();
    return img;
}

std::shared_ptr<Image> Checker(Color a, Color b, int size, int cells) {
    auto img = std::make_shared<Image>(size, size);
    // The division drops the remainder: size 10 with 3 cells gives 3-pixel cells and a fourth
    // strip 1 pixel wide.
    int cell = std::max(1, size / std::max(cells, 1));
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) img->SetPixel(x, y, (((x / cell) + (y / cell)) % 2 ? b : a).ToRgba8());
    img->MarkChanged();
    return img;
}

// Painted when first drawn: a headless run never paints it.
std::shared_ptr<Image> WoodPlanks(Color light, Color dark, int size, int planks) {
    // The painter runs after this function has returned, so it has to capture its arguments by
    // value.
    return Image::Deferred(size, size, Rgba8{}, [=](Image& img) {
        int plank = std::max(2, size / std::max(planks, 1));
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                int row = y / plank;
                float grain = 0.5f + 0.5f * std::sin(x * 0.09f + row * 1.7f + std::sin(x * 0.023f + row) * 2.0f);
                // grain lies between 0 and 1, so the share of dark runs from 0.15 to 0.48, with
                // odd planks 0.08 darker than even ones.
                Color c = Color::Lerp(light, dark, 0.15f + 0.25f * grain + (row % 2) * 0.08f);
                // The first row of each plank is darkened as the gap between boards. A plank is at
                // least 2 rows high, so the gap cannot fill it.
                if (y % plank == 0) c = Color::Lerp(c, dark, 0.7f);
                img.SetPixel(x, y, c.ToRgba8());
            }
    });
}

}  // namespace eng::Textures
