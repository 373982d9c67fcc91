// The next level is half the size rounded down, as GL sizes its levels; a side of 1 stays 1.
#include "engine/render/MipChain.h"

#include <algorithm>
#include <cmath>

namespace eng {

// Builds a texture's mip levels by repeated bilinear halving: LevelCount fixes how many there are,
// Build fills sizes_ and pixels_ level by level, and Pixels hands them out. The longer side
// decides the count: 6 x 10 gives 3 x 5, 1 x 2 and 1 x 1, so 4 levels. Level 0 is borrowed through
// base_, not copied, so the image must outlive its use here.
int MipChain::LevelCount(int width, int height) {
    int levels = 1;
    for (int size = std::max(width, height); size > 1; size /= 2) ++levels;
    return levels;
}

void MipChain::Build(const Image& image) {
    image.Painted();
    base_ = &image;
    levels_ = LevelCount(image.width, image.height);
    sizes_.resize(static_cast<std::size_t>(levels_));
    // Only grows, so a smaller image keeps the deeper buffers of a larger one; levels_, not
    // pixels_.size(), says which are current.
    if (pixels_.size() < static_cast<std::size_t>(levels_)) pixels_.resize(static_cast<std::size_t>(levels_));
    sizes_[0] = Size{image.width, image.height};
    const uint8_t* src = image.pixels.data();
    for (int level = 1; level < levels_; ++level) {
        const Size from = sizes_[static_cast<std::size_t>(level - 1)];
        const Size to{std::max(1, from.w / 2), std::max(1, from.h / 2)};
        sizes_[static_cast<std::size_t>(level)] = to;
        std::vector<uint8_t>& dst = pixels_[static_cast<std::size_t>(level)];
        dst.resize(static_cast<std::size_t>(to.w) * to.h * 4);
        // Each texel of the level samples the one above bilinearly at its own centre, as the GPU's
        // own mipmap blit does: for even sides that is the 2 x 2 average.
        const float sx = static_cast<float>(from.w) / static_cast<float>(to.w);
        const float sy = static_cast<float>(from.h) / static_cast<float>(to.h);
        for (int y = 0; y < to.h; ++y) {
            // Maps the texel's centre into the level above. From 5 rows to 2, sy is 2.5, so y = 0
            // gives 0.75: rows 0 and 1, with weight 0.75 on row 1.
            const float fy = (static_cast<float>(y) + 0.5f) * sy - 0.5f;
            const int y0 = std::clamp(static_cast<int>(std::floor(fy)), 0, from.h - 1);
            // A side of 1 has no second row, so both samples read row 0.
            const int y1 = std::min(y0 + 1, from.h - 1);
            const float wy = std::clamp(fy - static_cast<float>(y0), 0.0f, 1.0f);
            const uint8_t* row0 = src + static_cast<std::size_t>(y0) * from.w * 4;
            const uint8_t* row1 = src + static_cast<std::size_t>(y1) * from.w * 4;
            uint8_t* out = &dst[static_cast<std::size_t>(y) * to.w * 4];
            for (int x = 0; x < to.w; ++x) {
                const float fx = (static_cast<float>(x) + 0.5f) * sx - 0.5f;
                const int x0 = std::clamp(static_cast<int>(std::floor(fx)), 0, from.w - 1);
                const int x1 = std::min(x0 + 1, from.w - 1);
                const float wx = std::clamp(fx - static_cast<float>(x0), 0.0f, 1.0f);
                for (int c = 0; c < 4; ++c) {
                    const float top = row0[x0 * 4 + c] + (row0[x1 * 4 + c] - row0[x0 * 4 + c]) * wx;
                    const float bottom = row1[x0 * 4 + c] + (row1[x1 * 4 + c] - row1[x0 * 4 + c]) * wx;
                    out[x * 4 + c] = static_cast<uint8_t>(top + (bottom - top) * wy + 0.5f);
                }
            }
        }
        // The next level reads this one; the pointer holds because pixels_ itself is not resized
        // inside the loop.
        src = dst.data();
    }
}

const uint8_t* MipChain::Pixels(int level) const {
    if (level == 0) return base_ ? base_->pixels.data() : nullptr;
    return pixels_[static_cast<std::size_t>(level)].data();
}

}  // namespace eng
