// Code-made interface sprites, drawn from signed distances and cached by size.
#include "engine/ui/UiShapes.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

namespace eng::UiShapes {

namespace {

using Key = std::tuple<int, int, int>;   // kind, size, extra

// Looking up a new key inserts a null pointer, which the callers take as "not painted yet" and
// fill through the returned reference. Inserting into a std::map leaves references to its other
// entries valid.
std::shared_ptr<const Image>& Cached(Key key) {
    static std::map<Key, std::shared_ptr<const Image>> cache;
    return cache[key];
}

// Signed distance from p to a rounded box centred at 0 with half size h and corner radius r (negative inside).
float RoundedBoxDistance(float px, float py, float hx, float hy, float r) {
    // With half size 5 and radius 4, the point (4.5, 4.5) gives q = 3.5 on both axes, so the
    // distance is 4.95 - 4 = 0.95, outside the round corner. At (0.5, 0.5) q is -0.5 and the
    // result is -4.5, the depth below the nearest side.
    const float qx = std::fabs(px) - hx + r, qy = std::fabs(py) - hy + r;
    const float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
    return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - r;
}

template <class Alpha>
std::shared_ptr<const Image> Paint(int size, Rgba8 rgb, Alpha alphaAt) {
    auto image = std::make_shared<Image>(size, size, Rgba8{rgb.r, rgb.g, rgb.b, 0});
    const float centre = static_cast<float>(size) * 0.5f;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Samples at pixel centres: in a 10 pixel image x = 0 becomes -4.5 and x = 9 becomes
            // 4.5, so the shape comes out symmetric.
            const float a = std::clamp(alphaAt(static_cast<float>(x) + 0.5f - centre, static_cast<float>(y) + 0.5f - centre), 0.0f, 1.0f);
            image->SetPixel(x, y, Rgba8{rgb.r, rgb.g, rgb.b, static_cast<uint8_t>(a * 255.0f + 0.5f)});
        }
    image->MarkChanged();
    return image;
}

}  // namespace

std::shared_ptr<const Image> RoundedRect(int radius) {
    radius = std::max(radius, 1);
    auto& slot = Cached({0, radius, 0});
    if (!slot) {
        // Radius 4 gives 10 pixels. The outermost pixel centres on a straight side lie 0.5 inside
        // the edge, where alpha is 0.5 + 0.5 = 1, so just the corners are softened.
        const int size = 2 * radius + 2;
        const float half = static_cast<float>(size) * 0.5f;
        slot = Paint(size, Rgba8{255, 255, 255, 0},
                     [&](float x, float y) { return 0.5f - RoundedBoxDistance(x, y, half, half, static_cast<float>(radius)); });
    }
    return slot;
}

std::shared_ptr<const Image> SoftShadow(int radius, int blur) {
    radius = std::max(radius, 1);
    blur = std::max(blur, 1);
    auto& slot = Cached({1, radius, blur});
    if (!slot) {
        const int size = 2 * (radius + blur) + 2;
        // The panel's outline sits blur pixels inside the image: radius 4 and blur 6 give a half
        // size of 11 around an inner box of 5.
        const float inner = static_cast<float>(radius + 1);
        slot = Paint(size, Rgba8{0, 0, 0, 0}, [&](float x, float y) {
            const float d = RoundedBoxDistance(x, y, inner, inner, static_cast<float>(radius));
            const float t = std::clamp(d / static_cast<float>(blur), 0.0f, 1.0f);   // 0 at the panel's edge
            const float fade = 1.0f - t;
            return 0.35f * fade * fade;   // a soft, light shadow
        });
    }
    return slot;
}

std::shared_ptr<const Image> Disc(int radius, int ringWidth) {
    radius = std::max(radius, 1);
    ringWidth = std::max(ringWidth, 0);
    auto& slot = Cached({2, radius, ringWidth});
    if (!slot) {
        const int size = 2 * radius + 2;
        const float r = static_cast<float>(radius), w = static_cast<float>(ringWidth);
        slot = Paint(size, Rgba8{255, 255, 255, 0}, [&](float x, float y) {
            const float d = std::sqrt(x * x + y * y) - r;   // negative inside
            if (ringWidth == 0) return 0.5f - d;
            // The smaller of the outer and inner edge coverage. For radius 10 and width 3, d =
            // -1.5 gives 2, clamped to solid, while d = -4 gives -0.5, the empty middle.
            return std::min(0.5f - d, 0.5f + d + w);
        });
    }
    return slot;
}

}  // namespace eng::UiShapes
