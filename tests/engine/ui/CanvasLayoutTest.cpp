// Canvas scaling on three phone and tablet shapes, and anchored rectangles landing where the layout says.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/engine/ui/UiFixture.h"

namespace eng::test {
namespace {

// Checks the canvas scale factor and the pixel rectangles that follow from it. Each ScreenCase row
// gives a screen, the canvas settings and the scale expected for them. The parameterised test
// builds a fresh UiWorld from a row and multiplies its reference-pixel layout by that expected
// scale, not by the one the canvas reports, so a wrong factor cannot hide itself. The two UiRect
// tests cover what the rows leave out: object scale and rotation about the pivot, stretching, and
// a parent without a rectangle.
struct ScreenCase {
    const char* name;
    Vec2 screen;
    float match;
    float scale;   // worked out by hand from the reference 1080 x 1920
    bool expand = false;
};

class CanvasScaling : public ::testing::TestWithParam<ScreenCase> {};

TEST_P(CanvasScaling, AnchoredRectsLandAtTheirCornersAndEdges) {
    const ScreenCase& c = GetParam();
    UiWorld ui(c.screen, c.match);
    ui.canvas->expand = c.expand;
    // Without expand, the expected scales are a geometric blend of the two ratios, (W / 1080)^(1 -
    // match) * (H / 1920)^match. For 1080 x 2340 at match 0.5 that is sqrt(1 * 1.21875) = 1.10397.
    EXPECT_NEAR(ui.canvas->ScaleFactor(), c.scale, 1e-4f);
    const float s = c.scale, W = c.screen.x, H = c.screen.y;

    // A counter pinned to the top right inside the 48 px safe margin.
    SceneObject& counter = ui.AddRect("Counter", {1, 1}, {-48, -48}, {300, 100});
    const PixelRect top = counter.GetComponent<UiRect>()->ScreenRect();
    // The offset of -48 reaches the counter's own top-right corner, which needs its pivot to sit
    // where its anchor is. On the 720 x 1280 screen the edge is 720 - 48 * 0.666667 = 688.
    EXPECT_NEAR(top.max.x, W - 48 * s, 0.01f);
    EXPECT_NEAR(top.max.y, H - 48 * s, 0.01f);
    EXPECT_NEAR(top.Width(), 300 * s, 0.01f);
    EXPECT_NEAR(top.Height(), 100 * s, 0.01f);

    // A bottom bar stretched across the width above the bottom margin.
    SceneObject& bar = ui.world.engine().CreateObject("Bar", ui.canvasObject);
    UiRect& barRect = bar.AddComponent<UiRect>();
    barRect.anchorMin = {0, 0};
    barRect.anchorMax = {1, 0};
    barRect.pivot = {0.5f, 0};
    barRect.anchoredPosition = {0, 48};
    // Size is added to the distance between the anchors. In x they span the canvas, so -96 with a
    // centred pivot leaves 48 on each side; in y they coincide, so 200 is the height itself.
    barRect.size = {-96, 200};
    const PixelRect bottom = barRect.ScreenRect();
    EXPECT_NEAR(bottom.min.x, 48 * s, 0.01f);
    EXPECT_NEAR(bottom.max.x, W - 48 * s, 0.01f);
    EXPECT_NEAR(bottom.min.y, 48 * s, 0.01f);
    EXPECT_NEAR(bottom.Height(), 200 * s, 0.01f);
    // Screen y grows upwards, so the bar's top must stay below the counter's bottom. On the
    // landscape screen that is 248 * 0.5625 = 139.5 against 1080 - 148 * 0.5625 = 996.75.
    EXPECT_LT(bottom.max.y, top.min.y);

    // A centred panel, and a child anchored to its top-left corner.
    SceneObject& panel = ui.AddRect("Panel", {0.5f, 0.5f}, {0, 0}, {800, 600});
    EXPECT_NEAR(panel.GetComponent<UiRect>()->ScreenRect().Center().x, W / 2, 0.01f);
    EXPECT_NEAR(panel.GetComponent<UiRect>()->ScreenRect().Center().y, H / 2, 0.01f);
    SceneObject& icon = ui.AddRect("Icon", {0, 1}, {20, -20}, {100, 100}, &panel);
    const PixelRect iconRect = icon.GetComponent<UiRect>()->ScreenRect();
    EXPECT_NEAR(iconRect.min.x, W / 2 - 400 * s + 20 * s, 0.01f);
    EXPECT_NEAR(iconRect.max.y, H / 2 + 300 * s - 20 * s, 0.01f);

    // The canvas covers the screen exactly, in reference pixels.
    EXPECT_NEAR(ui.canvas->CanvasSize().x * s, W, 0.01f);
    EXPECT_NEAR(ui.canvas->CanvasSize().y * s, H, 0.01f);
}

// The name becomes part of the test name, where GoogleTest accepts only letters, digits and
// underscores and no duplicates, hence 9x19_5 for a ratio of 9 to 19.5. The expand rows carry
// different match factors to show that these have no effect.
INSTANTIATE_TEST_SUITE_P(
    Screens, CanvasScaling,
    ::testing::Values(ScreenCase{"Reference_9x16", {1080, 1920}, 0.5f, 1.0f},
                      ScreenCase{"Phone_9x16_Small", {720, 1280}, 0.5f, 0.666667f},
                      ScreenCase{"TallPhone_9x19_5_Blend", {1080, 2340}, 0.5f, 1.103970f},   // sqrt(2340 / 1920)
                      ScreenCase{"TallPhone_9x19_5_MatchWidth", {1080, 2340}, 0.0f, 1.0f},
                      ScreenCase{"TallPhone_9x19_5_MatchHeight", {1080, 2340}, 1.0f, 1.21875f},
                      ScreenCase{"Tablet_3x4_Blend", {1536, 2048}, 0.5f, 1.231681f},   // sqrt(1536/1080 * 2048/1920)
                      ScreenCase{"Tablet_3x4_MatchWidth", {1536, 2048}, 0.0f, 1.422222f},
                      // Expand: the smaller ratio, whatever the match factor says.
                      ScreenCase{"Reference_9x16_Expand", {1080, 1920}, 1.0f, 1.0f, true},
                      ScreenCase{"TallPhone_9x19_5_Expand", {1170, 2532}, 1.0f, 1.083333f, true},   // 1170 / 1080
                      ScreenCase{"TallPhone_9x20_Expand", {432, 960}, 0.5f, 0.4f, true},             // 432 / 1080
                      ScreenCase{"Tablet_3x4_Expand", {1536, 2048}, 0.0f, 1.066667f, true},          // 2048 / 1920
                      ScreenCase{"Landscape_Expand", {1920, 1080}, 0.5f, 0.5625f, true}),            // 1080 / 1920
    [](const auto& info) { return std::string(info.param.name); });

TEST(UiRect, ObjectScaleAndPositionApplyAboutThePivotAndScreenPositionRoundTrips) {
    UiWorld ui({1080, 2340});
    SceneObject& label = ui.AddRect("Money", {0, 1}, {100, -100}, {200, 80});
    UiRect& rect = *label.GetComponent<UiRect>();
    rect.pivot = {0, 1};
    const PixelRect before = rect.ScreenRect();

    label.SetLocalScale({1.2f, 1.2f, 1.0f});   // the money label's pulse
    const PixelRect pulsed = rect.ScreenRect();
    EXPECT_NEAR(pulsed.min.x, before.min.x, 0.01f);   // the pivot (top left) stays put
    EXPECT_NEAR(pulsed.max.y, before.max.y, 0.01f);
    EXPECT_NEAR(pulsed.Width(), before.Width() * 1.2f, 0.01f);
    EXPECT_NEAR(rect.RectSize().x, 200.0f, 1e-4f);   // the layout size itself is unchanged

    label.SetLocalScale({1, 1, 1});
    rect.SetScreenPosition({500, 700});
    EXPECT_NEAR(rect.ScreenRect().min.x, 500, 0.01f);
    EXPECT_NEAR(rect.ScreenRect().max.y, 700, 0.01f);

    // A rectangle turned a quarter about z reports its turned box.
    SceneObject& arrow = ui.AddRect("Arrow", {0.5f, 0.5f}, {0, 0}, {200, 50});
    arrow.SetLocalRotation(EulerDegrees(0, 0, 90));
    const PixelRect turned = arrow.GetComponent<UiRect>()->ScreenRect();
    EXPECT_NEAR(turned.Width(), 50 * ui.canvas->ScaleFactor(), 0.05f);
    EXPECT_NEAR(turned.Height(), 200 * ui.canvas->ScaleFactor(), 0.05f);
    // Hit testing follows the rotation: 90 up lies within the arrow's half length of 100, while 90
    // to the right lies outside its half thickness of 25. An unturned arrow would give the
    // opposite answers.
    EXPECT_TRUE(arrow.GetComponent<UiRect>()->ContainsScreenPoint(ui.Screen({0, 90})));
    EXPECT_FALSE(arrow.GetComponent<UiRect>()->ContainsScreenPoint(ui.Screen({90, 0})));
}

TEST(UiRect, StretchInsetsFromEachEdgeAndAnObjectWithoutRectFillsItsParent) {
    UiWorld ui;
    SceneObject& panel = ui.world.engine().CreateObject("Panel", ui.canvasObject);
    panel.AddComponent<UiRect>().Stretch(10, 20, 30, 40);
    const PixelRect r = panel.GetComponent<UiRect>()->ScreenRect();
    // Stretch takes its insets as left, bottom, right, top. The default world is 1080 x 1920 at
    // scale 1, so reference and screen pixels agree here.
    EXPECT_NEAR(r.min.x, 10, 1e-3f);
    EXPECT_NEAR(r.min.y, 20, 1e-3f);
    EXPECT_NEAR(r.max.x, 1080 - 30, 1e-3f);
    EXPECT_NEAR(r.max.y, 1920 - 40, 1e-3f);

    SceneObject& group = ui.world.engine().CreateObject("Group", &panel);
    // The group has no UiRect, so the anchor (1, 1) must resolve against the panel's rectangle,
    // putting the top-right corner at (1050, 1880).
    SceneObject& inner = ui.AddRect("Inner", {1, 1}, {0, 0}, {100, 100}, &group);
    EXPECT_NEAR(inner.GetComponent<UiRect>()->ScreenRect().max.x, 1080 - 30, 1e-3f);
    EXPECT_NEAR(inner.GetComponent<UiRect>()->ScreenRect().max.y, 1920 - 40, 1e-3f);
}

}  // namespace
}  // namespace eng::test
