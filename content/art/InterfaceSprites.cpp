// The interface's code-made pictures: shapes described as signed-distance tests, filled with an
// outline and a one-pixel soft edge.
#include "content/art/InterfaceSprites.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "content/kit/Palette.h"
#include "engine/core/Math.h"
#include "engine/render/Color.h"

namespace content::InterfaceSprites {

namespace {

using Distance = std::function<float(float x, float y)>;   // < 0 inside, pixels

// Signed distance to a rounded box, given its centre, half sizes and corner radius. The box is
// shrunk by r and the result grown back by r, which rounds the corners. For the note's Box(x, y,
// 60, 36, 54, 30, 8), the point (114, 36) gives qx 8 and qy -22, so 8 + 0 - 8 = 0: on the edge.
// With r equal to hw, as in the hand's finger, the ends become half circles.
float Box(float x, float y, float cx, float cy, float hw, float hh, float r) {
    const float qx = std::abs(x - cx) - hw + r;
    const float qy = std::abs(y - cy) - hh + r;
    return std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) - r;
}
float Circle(float x, float y, float cx, float cy, float r) { return std::hypot(x - cx, y - cy) - r; }
// Approximate off the outline: exact along the shorter axis, too small along the longer one. With
// radii 20 and 15, a point 4 pixels out along x has k 1.2 and gives 3, so an outline comes out
// slightly wider there.
float Ellipse(float x, float y, float cx, float cy, float rx, float ry) {
    const float k = std::hypot((x - cx) / rx, (y - cy) / ry);
    return (k - 1.0f) * std::min(rx, ry);
}
// Distance to a triangle's inside (approximate: the largest of the three edge distances).
float Triangle(float x, float y, eng::Vec2 a, eng::Vec2 b, eng::Vec2 c) {
    auto edge = [&](eng::Vec2 p, eng::Vec2 q) {
        // The normal points to the right of p to q, so the corners must run counter-clockwise with
        // y upward; in the other order the inside would no longer test negative. Taking the
        // largest edge distance also keeps outlined corners pointed.
        const eng::Vec2 n = eng::Normalize(eng::Vec2(q.y - p.y, p.x - q.x));
        return eng::Dot(eng::Vec2(x, y) - p, n);
    };
    return std::max({edge(a, b), edge(b, c), edge(c, a)});
}

eng::Rgba8 Blend(eng::Rgba8 under, eng::Color over, float coverage) {
    const eng::Rgba8 o = over.ToRgba8();
    const float a = coverage * (o.a / 255.0f);
    auto mix = [a](uint8_t u, uint8_t v) { return static_cast<uint8_t>(u + (v - u) * a + 0.5f); };
    // Alpha only grows toward 255, so later layers cannot make a painted pixel clearer: 128 under
    // a half-covering opaque colour becomes 191.
    return eng::Rgba8{mix(under.r, o.r), mix(under.g, o.g), mix(under.b, o.b),
                      static_cast<uint8_t>(std::min(255.0f, under.a + a * (255.0f - under.a)))};
}

// Paints a shape with a fill and an outline of outlineWidth pixels around it.
void Paint(eng::Image& image, const Distance& d, eng::Color fill, eng::Color outline, float outlineWidth) {
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            // Sampled at the pixel's centre. Coverage then falls from 1 at half a pixel inside the
            // edge to 0 at half a pixel outside, which gives the soft edge.
            const float dist = d(x + 0.5f, y + 0.5f);
            eng::Rgba8 p = image.GetPixel(x, y);
            // The outline pass covers the inside too, and the fill goes over it, so the order
            // matters and no gap opens between them. Width 0 skips the pass, which would otherwise
            // tint the shape's soft edge with the outline colour.
            if (outlineWidth > 0.0f) p = Blend(p, outline, std::clamp(0.5f - (dist - outlineWidth), 0.0f, 1.0f));
            p = Blend(p, fill, std::clamp(0.5f - dist, 0.0f, 1.0f));
            image.SetPixel(x, y, p);
        }
}

// Distance to a segment from a to b, less half its width.
float Stroke(float x, float y, eng::Vec2 a, eng::Vec2 b, float width) {
    const eng::Vec2 p(x, y), ab = b - a;
    // The clamp holds the nearest point within the segment, which makes the ends round. The two
    // ends must differ, or this divides by zero.
    const float t = std::clamp(eng::Dot(p - a, ab) / eng::Dot(ab, ab), 0.0f, 1.0f);
    return eng::Length(p - (a + ab * t)) - width * 0.5f;
}

// A clear w x h sprite that paint fills in when it is first drawn: a headless run never paints it.
std::shared_ptr<const eng::Image> Painted(int w, int h, std::function<void(eng::Image&)> paint) {
    return eng::Image::Deferred(w, h, eng::Rgba8{0, 0, 0, 0}, std::move(paint));
}

using Palette::Dark;

}  // namespace

std::shared_ptr<const eng::Image> NoteIcon() {
    static const std::shared_ptr<const eng::Image> image = Painted(120, 72, [](eng::Image& sprite) {
        eng::Image* img = &sprite;
        // With the 4 pixel outline the paper spans 2 to 118 across and 2 to 70 up, leaving room
        // for the soft edge inside 120 x 72.
        Paint(*img, [](float x, float y) { return Box(x, y, 60, 36, 54, 30, 8); }, Palette::NotePaper,
              Palette::NoteBorder, 4.0f);
        Paint(*img, [](float x, float y) { return Ellipse(x, y, 60, 36, 20, 15); }, Palette::NoteOval,
              Palette::NoteBorder, 2.0f);
    });
    return image;
}

std::shared_ptr<const eng::Image> BankIcon() {
    static const std::shared_ptr<const eng::Image> image = Painted(96, 96, [](eng::Image& sprite) {
        eng::Image* img = &sprite;
        const Distance bank = [](float x, float y) {
            // The smallest distance joins the pieces into one silhouette, so the outline runs
            // around the whole and not around each piece. The beam ends at y 66 and the roof
            // starts at 68; the outline colour shows in that gap as a thin line.
            float d = std::min({Box(x, y, 48, 12, 42, 6, 2),            // the ground step
                                Box(x, y, 48, 22, 36, 4, 2),            // the plinth
                                Box(x, y, 48, 62, 40, 4, 2),            // the beam over the columns
                                Triangle(x, y, {6, 68}, {90, 68}, {48, 90})});   // the roof
            // The gaps between columns are 5 or 6 pixels wide, so the 5 pixel outline fills them
            // completely.
            for (float cx : {22.0f, 39.0f, 57.0f, 74.0f}) d = std::min(d, Box(x, y, cx, 42, 6, 16, 2));
            return d;
        };
        Paint(*img, bank, eng::Color::White(), Palette::GoldDark, 5.0f);
    });
    return image;
}

std::shared_ptr<const eng::Image> Hand() {
    static const std::shared_ptr<const eng::Image> image = Painted(160, 220, [](eng::Image& sprite) {
        eng::Image* img = &sprite;
        const Distance hand = [](float x, float y) {
            const float palm = Box(x, y, 84, 62, 46, 50, 30);
            const float finger = Box(x, y, 62, 140, 17, 66, 17);     // the pointing finger, up
            const float thumb = Box(x, y, 34, 86, 14, 30, 14);
            const float knuckles = Box(x, y, 104, 104, 26, 20, 16);  // the folded fingers
            // The parts overlap, so their joins vanish under the fill; the finger starts at y 74,
            // well inside the palm, whose top is at 112.
            return std::min({palm, finger, thumb, knuckles});
        };
        Paint(*img, hand, eng::Color::White(), Dark, 6.0f);
    });
    return image;
}

std::shared_ptr<const eng::Image> Arrow() {
    static const std::shared_ptr<const eng::Image> image = Painted(112, 112, [](eng::Image& sprite) {
        eng::Image* img = &sprite;
        const Distance arrow = [](float x, float y) {
            const float head = Triangle(x, y, {104, 56}, {56, 100}, {56, 12});
            // Reaches x 64, past the head's base at 56, so no outline is drawn across the join.
            const float shaft = Box(x, y, 36, 56, 28, 16, 6);
            return std::min(head, shaft);
        };
        Paint(*img, arrow, eng::Color::White(), Dark, 5.0f);
    });
    return image;
}

std::shared_ptr<const eng::Image> Sign() {
    static const std::shared_ptr<const eng::Image> image = Painted(112, 140, [](eng::Image& sprite) {
        eng::Image* img = &sprite;
        const Distance sign = [](float x, float y) {
            // The triangle's upper corners lie 40 from the circle's centre, inside its radius of
            // 44, so only the tip shows below the disc.
            return std::min(Circle(x, y, 56, 84, 44), Triangle(x, y, {56, 8}, {88, 60}, {24, 60}));
        };
        Paint(*img, sign, Palette::Green, Dark, 5.0f);
        Paint(*img, [](float x, float y) { return Circle(x, y, 56, 84, 18); }, eng::Color::White(), Dark, 0.0f);
    });
    return image;
}

std::shared_ptr<const eng::Image> Speaker(bool on) {
    auto draw = [](bool waves) {
        // waves is captured by value because the painting can run long after draw has returned.
        return Painted(112, 112, [waves](eng::Image& sprite) {
            eng::Image* img = &sprite;
            const Distance speaker = [](float x, float y) {
                const float body = Box(x, y, 28, 56, 12, 15, 3);
                // The cone: widening to the right between x 34 and 60.
                const float cone = std::max({34.0f - x, x - 60.0f, std::abs(y - 56.0f) - (14.0f + (x - 34.0f) * 0.85f)});
                // The cone is an intersection (largest distance), its half height growing from 14
                // at x 34 to about 36 at x 60; the smallest distance then joins it to the body,
                // which it overlaps by 6 pixels.
                return std::min(body, cone);
            };
            Paint(*img, speaker, Dark, Dark, 0.0f);
            if (waves) {
                const Distance arcs = [](float x, float y) {
                    const float r = std::hypot(x - 58.0f, y - 56.0f);
                    const float rings = std::min(std::abs(r - 22.0f), std::abs(r - 38.0f)) - 3.5f;
                    const float wedge = (std::abs(y - 56.0f) - (x - 58.0f)) * 0.7071f;   // only to the right
                    // Keeps the parts of the two rings, radii 22 and 38 and 7 pixels thick, that
                    // lie within 45 degrees of the rightward direction.
                    return std::max(rings, wedge);
                };
                Paint(*img, arcs, Dark, Dark, 0.0f);
            } else {
                const Distance cross = [](float x, float y) {
                    return std::min(Stroke(x, y, {72, 40}, {100, 72}, 9.0f), Stroke(x, y, {72, 72}, {100, 40}, 9.0f));
                };
                Paint(*img, cross, eng::Color::Hex(0xE5484D), Dark, 0.0f);
            }
        });
    };
    // Both images are made on the first call, whichever is asked for, and later calls share them.
    static const std::shared_ptr<const eng::Image> onImage = draw(true);
    static const std::shared_ptr<const eng::Image> offImage = draw(false);
    return on ? onImage : offImage;
}

std::shared_ptr<const eng::Image> EdgeGlow() {
    static const std::shared_ptr<const eng::Image> image = Painted(64, 64, [](eng::Image& sprite) {
        for (int y = 0; y < sprite.height; ++y)
            for (int x = 0; x < sprite.width; ++x) {
                // Nearest edge, 0 at the edge .. 1 at EdgeGlowBorder pixels in; eased so the glow hugs the edge.
                const float edge = std::min({x + 0.5f, y + 0.5f, sprite.width - x - 0.5f, sprite.height - y - 0.5f});
                // The middle two rows and columns are 31.5 from their nearest edges, so they clamp
                // to 0 at the centre, which is the part a nine-slice stretches.
                const float t = std::clamp(1.0f - edge / EdgeGlowBorder, 0.0f, 1.0f);
                // Only alpha varies, and squaring makes it drop quickly: 15.5 pixels in, t is 0.5
                // and alpha 64, a quarter and not a half.
                sprite.SetPixel(x, y, eng::Rgba8{255, 255, 255, static_cast<uint8_t>(std::lround(t * t * 255.0f))});
            }
    });
    return image;
}

}  // namespace content::InterfaceSprites
