// The smaller copies of a texture that minified sampling reads (its mip levels), made on the
// CPU, each level from the one before, down to 1 x 1. glGenerateMipmap would
// do the same on the GPU, but Mesa's software renderer builds a blit program for it first,
// which cost about 190 ms of the offscreen screenshot's first frame. Private to engine/render.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/render/Image.h"

namespace eng {

class MipChain {
public:
    // Makes levels 1.. of image (level 0 is the image itself). Keeps its buffers' capacity.
    void Build(const Image& image);
    // Levels made, level 0 included (1 for a 1 x 1 image).
    int Levels() const { return levels_; }
    int Width(int level) const { return sizes_[static_cast<std::size_t>(level)].w; }
    int Height(int level) const { return sizes_[static_cast<std::size_t>(level)].h; }
    // RGBA8 rows, bottom first; level 0 is the image's own pixels.
    const uint8_t* Pixels(int level) const;

    // Levels a full chain of a width x height texture has.
    static int LevelCount(int width, int height);

private:
    struct Size {
        int w, h;
    };
    const Image* base_ = nullptr;
    int levels_ = 0;
    std::vector<Size> sizes_;
    std::vector<std::vector<uint8_t>> pixels_;   // levels 1..
};

}  // namespace eng
