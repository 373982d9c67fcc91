// The draw list: order, canvas-group alpha, fills, slices and labels as quads.
#include <gtest/gtest.h>

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Font.h"
#include "engine/ui/Label.h"
#include "engine/ui/UiShapes.h"
#include "tests/engine/ui/UiFixture.h"

namespace eng::test {
namespace {

// Builds small interfaces, runs a frame and inspects the resulting quads directly. A quad is four
// vertices in a row and quads lie in drawing order, so quad n starts at vertex 4 * n; the tests
// use this to tell which element was drawn when. Frame ticks the world and hands back the list the
// interface owns, and QuadBounds reduces a run of quads to the rectangle around them. Because the
// next frame rewrites that list, values to be compared across frames have to be copied first.
PixelRect QuadBounds(const UiDrawList& list, std::size_t first, std::size_t count) {
    // Starts inside out so that the first vertex replaces both corners. With a count of 0 it stays
    // that way, which is no usable rectangle.
    PixelRect r{Vec2(1e9f), Vec2(-1e9f)};
    for (std::size_t v = first * 4; v < (first + count) * 4; ++v) {
        r.min = glm::min(r.min, list.Vertices()[v].position);
        r.max = glm::max(r.max, list.Vertices()[v].position);
    }
    return r;
}

// Returns a reference, not a copy: after another call, an earlier result shows the new frame.
const UiDrawList& Frame(UiWorld& ui) {
    ui.world.Tick();
    return ui.ui.DrawList();
}

TEST(DrawList, ParentsBeforeChildrenAndCanvasesBySortOrder) {
    UiWorld ui;
    SceneObject& panel = ui.AddRect("Panel", {0.5f, 0.5f}, {0, 0}, {800, 800});
    // Red panel, green child and blue overlay: with pure colours, the first vertex of a quad tells
    // whose it is.
    panel.AddComponent<UiImage>().color = Color(1, 0, 0, 1);
    SceneObject& child = ui.AddRect("Child", {0.5f, 0.5f}, {0, 0}, {100, 100}, &panel);
    child.AddComponent<UiImage>().color = Color(0, 1, 0, 1);

    SceneObject& overlayObject = ui.world.Spawn("Overlay");
    Canvas& overlay = overlayObject.AddComponent<Canvas>();
    SceneObject& top = ui.AddRect("Top", {0.5f, 0.5f}, {0, 0}, {50, 50}, &overlayObject);
    top.AddComponent<UiImage>().color = Color(0, 0, 1, 1);

    overlay.sortOrder = -1;   // drawn first, under the main canvas
    const UiDrawList& under = Frame(ui);
    ASSERT_EQ(under.QuadCount(), 3u);
    EXPECT_EQ(under.Vertices()[0].color, (Rgba8{0, 0, 255, 255}));
    EXPECT_EQ(under.Vertices()[4].color, (Rgba8{255, 0, 0, 255}));
    EXPECT_EQ(under.Vertices()[8].color, (Rgba8{0, 255, 0, 255}));
    // All three rectangles cover the centre, so the hit goes to whichever is drawn last. That is
    // the child while the overlay lies beneath, and the overlay's own image once its order is 5.
    EXPECT_EQ(ui.ui.HitTest(ui.Screen({0, 0})), &child);

    overlay.sortOrder = 5;    // now on top, and hit first
    const UiDrawList& over = Frame(ui);
    EXPECT_EQ(over.Vertices()[8].color, (Rgba8{0, 0, 255, 255}));
    EXPECT_EQ(ui.ui.HitTest(ui.Screen({0, 0})), &top);
    EXPECT_EQ(over.ScreenSize(), Vec2(1080, 1920));
    ASSERT_EQ(over.Batches().size(), 1u);   // plain colour quads share one batch
    EXPECT_EQ(over.Batches()[0].texture, nullptr);
    EXPECT_EQ(over.Batches()[0].quadCount, 3u);
}

// Headless frames that nobody draws build nothing; the list asked for afterwards (a screenshot
// of the last frame) shows that frame, with its button colours and texts.
TEST(DrawList, AskedForAfterUndrawnFramesItShowsTheLastFrame) {
    UiWorld ui;
    SceneObject& o = ui.AddRect("Buy", {0.5f, 0.5f}, {0, 0}, {300, 120});
    UiImage& image = o.AddComponent<UiImage>();
    Button& button = o.AddComponent<Button>();
    button.colors.normal = Color(1, 0, 0, 1);
    button.colors.pressed = Color(0, 0, 1, 1);
    Label& label = ui.AddRect("Count", {0.5f, 0.5f}, {0, 300}, {600, 120}).AddComponent<Label>();
    label.style.fontSize = 48.0f;
    for (int i = 0; i < 5; ++i) {
        // Only the last of the five frames shows "1"; the earlier ones show a six-digit number. A
        // list built early and kept would therefore have more than the two quads expected below.
        label.SetNumber(i == 4 ? 1 : 111111);
        ui.world.Tick();
    }
    EXPECT_EQ(ui.ui.DrawList().Frame(), ui.world.engine().Time().frameCount);
    EXPECT_EQ(ui.ui.DrawList().QuadCount(), 2u);   // the button and the one glyph of "1"
    ui.world.touches().Press(0, ui.Screen({0, 0}));
    ui.world.Tick();
    // Two frames pass without a draw, so the pressed colour has to be applied when the list is
    // requested, not be lost with the frame in which the press happened.
    ui.world.Tick();
    EXPECT_EQ(ui.ui.DrawList().Vertices()[0].color, (Rgba8{0, 0, 255, 255}));
    EXPECT_EQ(image.color, button.colors.pressed);
}

TEST(DrawList, CanvasInsideACanvasIsDrawnOnceAsPartOfTheOuterOne) {
    UiWorld ui({1080, 2340});
    SceneObject& panel = ui.AddRect("Panel", {0, 0}, {0, 0}, {400, 400});
    SceneObject& innerCanvas = ui.world.engine().CreateObject("InnerCanvas", &panel);
    innerCanvas.AddComponent<Canvas>();
    SceneObject& dot = ui.AddRect("Dot", {1, 1}, {0, 0}, {10, 10}, &innerCanvas);
    dot.AddComponent<UiImage>();
    const UiDrawList& list = Frame(ui);
    // Drawing the inner canvas both as part of the panel and again on its own would give two
    // quads.
    ASSERT_EQ(list.QuadCount(), 1u);
    const PixelRect drawn = QuadBounds(list, 0, 1);
    // The dot's right edge must fall 400 reference pixels from the left of the screen, scaled by
    // the outer canvas's factor, which shows that the inner canvas is laid out within the panel.
    EXPECT_NEAR(drawn.max.x, 400 * ui.canvas->ScaleFactor(), 0.01f);
    EXPECT_NEAR(drawn.max.x, dot.GetComponent<UiRect>()->ScreenRect().max.x, 0.01f);
}

TEST(DrawList, CanvasGroupAlphaMultipliesIntoEveryColourBelow) {
    UiWorld ui;
    SceneObject& outer = ui.world.engine().CreateObject("Outer", ui.canvasObject);
    outer.AddComponent<CanvasGroup>().alpha = 0.5f;
    SceneObject& inner = ui.world.engine().CreateObject("Inner", &outer);
    CanvasGroup& innerGroup = inner.AddComponent<CanvasGroup>();
    innerGroup.alpha = 0.5f;
    SceneObject& panel = ui.AddRect("Panel", {0.5f, 0.5f}, {0, 0}, {400, 400}, &inner);
    panel.AddComponent<UiImage>().color = Color(1, 1, 1, 0.8f);
    Label& label = panel.AddComponent<Label>();
    label.SetText("A");
    label.color = Color(1, 1, 1, 1);

    const UiDrawList& list = Frame(ui);
    ASSERT_EQ(list.QuadCount(), 2u);
    // 0.8 * 0.25 is 0.2, and 0.2 * 255 is 51. The label below gives 0.25 * 255 = 63.75, which must
    // be rounded to 64 and not cut to 63.
    EXPECT_EQ(list.Vertices()[0].color.a, 51);    // 0.8 * 0.5 * 0.5
    EXPECT_EQ(list.Vertices()[4].color.a, 64);    // 1 * 0.25
    // The panel's plain quad has no texture, so the glyph, which needs the atlas, has to open a
    // second batch.
    EXPECT_EQ(list.Batches()[1].texture, &Font::Default().SmallAtlas());

    // 0.5 * 0 is 0 for everything below, and the list must then be empty, not filled with
    // transparent quads.
    innerGroup.alpha = 0.0f;   // faded out entirely: nothing drawn
    EXPECT_TRUE(Frame(ui).IsEmpty());
}

TEST(DrawList, HorizontalAndRadialFillsCoverTheirFraction) {
    UiWorld ui;
    SceneObject& bar = ui.AddRect("Bar", {0.5f, 0.5f}, {0, 0}, {400, 100});
    UiImage& fill = bar.AddComponent<UiImage>();
    fill.type = ImageType::Filled;
    fill.fillAmount = 0.25f;
    const PixelRect full = bar.GetComponent<UiRect>()->ScreenRect();

    const UiDrawList& h = Frame(ui);
    ASSERT_EQ(h.QuadCount(), 1u);
    PixelRect r = QuadBounds(h, 0, 1);
    EXPECT_NEAR(r.min.x, full.min.x, 1e-3f);
    EXPECT_NEAR(r.Width(), 100.0f, 1e-3f);
    // A quarter of the 400 wide bar is 100 pixels, and the texture must be cut at the same
    // quarter; a coordinate of 1 here would mean the whole picture squeezed into the filled part.
    EXPECT_NEAR(h.Vertices()[1].uv.x, 0.25f, 1e-5f);

    // The width stays a quarter, but the filled part is now held at the right edge.
    fill.fillFromEnd = true;
    r = QuadBounds(Frame(ui), 0, 1);
    EXPECT_NEAR(r.max.x, full.max.x, 1e-3f);

    struct RadialCase {
        float amount;
        std::size_t quads;
        bool rightHalf, leftHalf;   // which halves the quads reach into
    };
    // The sweep uses one quad for each quarter it touches: 0.1 and 0.25 need one, 0.5 two, and 0.8
    // reaches into the fourth quarter and needs four. It runs from the top through the right half
    // first, so the left half is reached only past 0.5. An amount of 7 must behave like 1.
    const RadialCase cases[] = {{0.0f, 0, false, false}, {0.1f, 1, true, false}, {0.25f, 1, true, false},
                                {0.5f, 2, true, false},  {0.8f, 4, true, true},  {1.0f, 4, true, true},
                                {7.0f, 4, true, true}};
    fill.fillMethod = FillMethod::Radial360;
    fill.fillFromEnd = false;
    bar.GetComponent<UiRect>()->size = {200, 200};
    const PixelRect square = bar.GetComponent<UiRect>()->ScreenRect();
    for (const RadialCase& c : cases) {
        fill.fillAmount = c.amount;
        const UiDrawList& list = Frame(ui);
        ASSERT_EQ(list.QuadCount(), c.quads) << c.amount;
        if (!c.quads) continue;
        const PixelRect b = QuadBounds(list, 0, list.QuadCount());
        // The margin of one pixel keeps vertices lying on the centre line from counting as
        // reaching into a half.
        EXPECT_EQ(b.max.x > square.Center().x + 1, c.rightHalf) << c.amount;
        EXPECT_EQ(b.min.x < square.Center().x - 1, c.leftHalf) << c.amount;
        EXPECT_NEAR(b.max.y, square.max.y, 1e-3f) << "the sweep starts at the top";
    }
}

TEST(DrawList, SlicedPanelKeepsItsCornersAndOutlinedLabelIsOneQuadPerGlyph) {
    UiWorld ui;
    SceneObject& panel = ui.AddRect("Panel", {0.5f, 0.5f}, {0, 0}, {600, 400});
    UiImage& image = panel.AddComponent<UiImage>();
    image.sprite = UiShapes::RoundedRect(28);
    image.type = ImageType::Sliced;
    image.sliceBorder = 29;
    // Turning off touches must not affect drawing: the nine quads are still expected.
    image.raycastTarget = false;
    const UiDrawList& list = Frame(ui);
    // Slicing gives three rows of three. The first quad is a corner and must stay 29 x 29 on a 600
    // x 400 panel; stretching it would distort the rounding.
    ASSERT_EQ(list.QuadCount(), 9u);
    const PixelRect corner = QuadBounds(list, 0, 1);
    EXPECT_NEAR(corner.Width(), 29.0f, 1e-3f);
    EXPECT_NEAR(corner.Height(), 29.0f, 1e-3f);
    EXPECT_EQ(list.Batches()[0].texture, image.sprite.get());
    EXPECT_EQ(image.sprite->GetPixel(0, 0).a, 0) << "the corner is rounded off";
    EXPECT_EQ(image.sprite->GetPixel(29, 29).a, 255);
    const auto shadow = UiShapes::SoftShadow(28, 12);
    EXPECT_GT(shadow->GetPixel(shadow->width / 2, shadow->height / 2).a, 0);
    EXPECT_EQ(shadow->GetPixel(0, 0).a, 0);
    const auto ring = UiShapes::Disc(60, 8);
    EXPECT_EQ(ring->GetPixel(61, 61).a, 0) << "a ring is open in the middle";
    EXPECT_EQ(ring->GetPixel(61, 4).a, 255);
    EXPECT_EQ(UiShapes::RoundedRect(28), image.sprite) << "one image per size, shared";

    SceneObject& text = ui.AddRect("Price", {0.5f, 0.5f}, {0, 0}, {600, 100});
    Label& label = text.AddComponent<Label>();
    label.SetText("II");
    label.outlineWidth = 3.0f;
    label.outlineColor = Color(0, 0, 0, 1);
    const UiDrawList& withText = Frame(ui);
    ASSERT_EQ(withText.QuadCount(), 9u + 2u);   // one quad per glyph: the atlas holds its outline
    // The panel was created first and takes quads 0 to 8, so the first glyph starts at vertex 36.
    const UiVertex glyph = withText.Vertices()[9 * 4];   // copies: the next frame rewrites the list
    EXPECT_EQ(glyph.color, (Rgba8{255, 255, 255, 255}));
    EXPECT_EQ(glyph.outline, (Rgba8{0, 0, 0, 255}));
    EXPECT_GT(glyph.glyph.x, 0.0f);
    EXPECT_GT(glyph.glyph.y, 0.0f);
    // Vertices 0 and 1 of a quad differ in x, so subtracting them gives the quad's width, here in
    // the atlas and on the next line on the screen. Both are taken now, before the frame without
    // an outline replaces them.
    const float outlinedUv = withText.Vertices()[9 * 4 + 1].uv.x - glyph.uv.x;
    const float outlinedWidth = withText.Vertices()[9 * 4 + 1].position.x - glyph.position.x;

    label.outlineWidth = 0.0f;
    const UiDrawList& plain = Frame(ui);
    ASSERT_EQ(plain.QuadCount(), 9u + 2u);
    // A reference is enough here because no further frame is built before the test ends.
    const UiVertex& bare = plain.Vertices()[9 * 4];
    EXPECT_EQ(bare.outline.a, 0) << "no outline: fill only";
    EXPECT_EQ(bare.glyph.x, 0.0f);
    // The outlined quad grows past the glyph's box by the outline and a pixel for its soft edge,
    // on the screen and in the atlas alike, so the outline has room.
    const float reachOnScreen = glyph.glyph.y;   // screen pixels per unit of the atlas's distance
    // The outline's width in atlas distance units times screen pixels per unit gives its width on
    // the screen. The quad grows on both sides, hence the factor 2 below: an outline of 3 screen
    // pixels gives a grow of 4 and a quad 8 pixels wider.
    const float grow = glyph.glyph.x * reachOnScreen + 1.0f;
    EXPECT_NEAR(outlinedWidth - (plain.Vertices()[9 * 4 + 1].position.x - bare.position.x), 2.0f * grow, 0.01f);
    // If only the screen quad grew, the same piece of atlas would be stretched over it and the
    // glyph would come out too large.
    EXPECT_GT(outlinedUv, plain.Vertices()[9 * 4 + 1].uv.x - bare.uv.x);

}

}  // namespace
}  // namespace eng::test
