// The CPU-made mip levels: GL's sizes, and each texel sampled at its centre from the level above.
#include <gtest/gtest.h>

#include "engine/render/MipChain.h"

namespace eng {
namespace {

TEST(MipChain, LevelsHaveGlSizesDownToOnePixel) {
    struct Case {
        int w, h;
        std::vector<std::pair<int, int>> sizes;
    };
    const Case cases[] = {
        {1, 1, {{1, 1}}},
        {4, 2, {{4, 2}, {2, 1}, {1, 1}}},
        {5, 3, {{5, 3}, {2, 1}, {1, 1}}},
        {1, 6, {{1, 6}, {1, 3}, {1, 1}}},
    };
    MipChain chain;   // one chain for every case: a smaller image after a bigger one leaves nothing behind
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        Image image(c.w, c.h, Rgba8{10, 20, 30, 40});
        chain.Build(image);
        ASSERT_EQ(chain.Levels(), static_cast<int>(c.sizes.size()));
        EXPECT_EQ(MipChain::LevelCount(c.w, c.h), chain.Levels());
        for (int level = 0; level < chain.Levels(); ++level) {
            EXPECT_EQ(chain.Width(level), c.sizes[static_cast<std::size_t>(level)].first);
            EXPECT_EQ(chain.Height(level), c.sizes[static_cast<std::size_t>(level)].second);
            const uint8_t* p = chain.Pixels(level);
            EXPECT_EQ(p[0], 10);   // a flat colour stays the same at every level
            EXPECT_EQ(p[3], 40);
        }
    }
    Image big(256, 128);
    chain.Build(big);
    EXPECT_EQ(chain.Levels(), 9);
}

TEST(MipChain, EvenSidesAverageFourTexelsAndOddSidesSampleTheCentre) {
    Image square(2, 2);
    square.SetPixel(0, 0, Rgba8{0, 0, 0, 0});
    square.SetPixel(1, 0, Rgba8{255, 0, 0, 255});
    square.SetPixel(0, 1, Rgba8{0, 255, 0, 255});
    square.SetPixel(1, 1, Rgba8{0, 0, 255, 255});
    MipChain chain;
    chain.Build(square);
    const uint8_t* p = chain.Pixels(1);
    EXPECT_EQ(p[0], 64);    // (255 + 2) / 4, rounded
    EXPECT_EQ(p[1], 64);
    EXPECT_EQ(p[2], 64);
    EXPECT_EQ(p[3], 191);

    // Three texels to one: the centre of the one below falls on the middle texel.
    Image row(3, 1);
    row.SetPixel(0, 0, Rgba8{0, 0, 0, 255});
    row.SetPixel(1, 0, Rgba8{200, 100, 50, 255});
    row.SetPixel(2, 0, Rgba8{0, 0, 0, 255});
    chain.Build(row);
    ASSERT_EQ(chain.Levels(), 2);
    p = chain.Pixels(1);
    EXPECT_EQ(p[0], 200);
    EXPECT_EQ(p[1], 100);
    EXPECT_EQ(p[2], 50);
}

}  // namespace
}  // namespace eng
