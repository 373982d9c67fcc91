// A deferred image: its size at once, its pixels painted once, by whatever first needs them.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/render/Image.h"
#include "engine/render/MipChain.h"

namespace eng {
namespace {

TEST(DeferredImage, PaintsOnceWhenFirstNeededAndNotBefore) {
    struct Way {
        const char* what;
        std::function<void(Image&)> need;
    };
    MipChain chain;
    const Way ways[] = {
        {"asked for its pixels", [](Image& i) { i.Painted(); }},
        {"a pixel read", [](Image& i) { (void)i.GetPixel(1, 0); }},
        {"a pixel written", [](Image& i) { i.SetPixel(0, 0, Rgba8{9, 9, 9, 9}); }},
        {"copied", [](Image& i) { Image copy(i); EXPECT_EQ(copy.GetPixel(1, 0), (Rgba8{1, 2, 3, 4})); }},
        {"uploaded (its mip levels made)", [&](Image& i) { chain.Build(i); }},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.what);
        int paints = 0;
        auto image = Image::Deferred(4, 2, Rgba8{0, 0, 0, 0}, [&](Image& i) {
            ++paints;
            i.SetPixel(1, 0, Rgba8{1, 2, 3, 4});
        });
        EXPECT_EQ(image->width, 4);
        EXPECT_EQ(image->height, 2);
        EXPECT_FALSE(image->IsPainted());
        EXPECT_EQ(paints, 0);
        way.need(*image);
        EXPECT_EQ(paints, 1);
        way.need(*image);
        (void)image->Painted();
        EXPECT_EQ(paints, 1);
        EXPECT_EQ(image->pixels.size(), 4u * 2u * 4u);
        EXPECT_EQ(image->GetPixel(3, 1), (Rgba8{0, 0, 0, 0}));   // the fill under the painting
    }
}

TEST(DeferredImage, MorePaintingRunsAfterThePendingOneOrAtOnce) {
    auto image = Image::Deferred(1, 1, Rgba8{10, 10, 10, 255}, [](Image& i) { i.SetPixel(0, 0, Rgba8{20, 20, 20, 255}); });
    std::string order;
    image->PaintAfter([&](Image& i) { order += i.GetPixel(0, 0).r == 20 ? "after" : "before"; });
    EXPECT_EQ(order, "");
    (void)image->Painted();
    EXPECT_EQ(order, "after");
    image->PaintAfter([&](Image&) { order += " now"; });
    EXPECT_EQ(order, "after now");
}

// A window paints what waits all at once, at a scene's first frame: every image still alive,
// each once, and one already let go is skipped.
TEST(DeferredImage, PaintPendingPaintsEveryLiveWaitingImageOnce) {
    Image::PaintPending();   // what earlier tests left waiting
    int paints = 0;
    const auto paint = [&](Image&) { ++paints; };
    auto kept = Image::Deferred(2, 2, Rgba8{}, paint);
    auto alreadyPainted = Image::Deferred(2, 2, Rgba8{}, paint);
    (void)alreadyPainted->Painted();
    Image::Deferred(2, 2, Rgba8{}, paint).reset();   // let go before it was ever needed
    EXPECT_TRUE(Image::AnyPending());
    Image::PaintPending();
    EXPECT_EQ(paints, 2);
    EXPECT_TRUE(kept->IsPainted());
    EXPECT_FALSE(Image::AnyPending());
    Image::PaintPending();
    EXPECT_EQ(paints, 2);
}

// A renderer paints what waits a few at a time: as many as it has time for, in their order,
// the rest left waiting for the next frame; one let go is passed over.
TEST(DeferredImage, PaintSomePendingStopsWhenToldAndLeavesTheRestWaiting) {
    Image::PaintPending();
    std::string order;
    auto a = Image::Deferred(2, 2, Rgba8{}, [&](Image&) { order += "a"; });
    Image::Deferred(2, 2, Rgba8{}, [&](Image&) { order += "gone"; }).reset();
    auto b = Image::Deferred(2, 2, Rgba8{}, [&](Image&) { order += "b"; });
    auto c = Image::Deferred(2, 2, Rgba8{}, [&](Image&) { order += "c"; });
    int budget = 3;   // three looks: a, the one let go, b
    Image::PaintSomePending([&] { return budget-- > 0; });
    EXPECT_EQ(order, "ab");
    EXPECT_FALSE(c->IsPainted());
    EXPECT_TRUE(Image::AnyPending());
    Image::PaintSomePending([] { return false; });
    EXPECT_EQ(order, "ab") << "no time, no painting";
    Image::PaintSomePending([] { return true; });
    EXPECT_EQ(order, "abc");
    EXPECT_FALSE(Image::AnyPending());
}

}  // namespace
}  // namespace eng
