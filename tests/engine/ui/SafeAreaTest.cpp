// The safe area: a rectangle laid out in it keeps clear of what the screen's edges hide, and
// the element list reports what is drawn and what takes touches, in draw order.
#include <gtest/gtest.h>

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Label.h"
#include "engine/ui/UiElements.h"
#include "tests/engine/ui/UiFixture.h"

namespace eng::test {
namespace {

struct InsetCase {
    const char* name;
    Vec2 screen;
    ScreenInsets reported;
    ScreenInsets kept;   // worked out by hand: at least 48 reference pixels, scaled, top and bottom
};

class SafeArea : public ::testing::TestWithParam<InsetCase> {};

TEST_P(SafeArea, KeepsTheReportedInsetsAndTheMarginTopAndBottom) {
    const InsetCase& c = GetParam();
    const ScreenInsets in = UiLayout::SafeInsets(c.screen, c.reported);
    EXPECT_FLOAT_EQ(in.left, c.kept.left);
    EXPECT_FLOAT_EQ(in.top, c.kept.top);
    EXPECT_FLOAT_EQ(in.right, c.kept.right);
    EXPECT_FLOAT_EQ(in.bottom, c.kept.bottom);

    // A bar pinned to the safe top and one to the safe bottom of an expanding canvas.
    UiWorld ui(c.screen);
    ui.canvas->expand = true;
    ui.world.touches().SetSafeInsets(c.reported);
    ui.world.Tick();
    UiRect& top = *ui.AddRect("Top", {0.5f, 1.0f}, {0, 0}, {600, 100}).GetComponent<UiRect>();
    UiRect& bottom = *ui.AddRect("Bottom", {0.0f, 0.0f}, {0, 0}, {200, 100}).GetComponent<UiRect>();
    top.inSafeArea = bottom.inSafeArea = true;
    EXPECT_NEAR(top.ScreenRect().max.y, c.screen.y - c.kept.top, 0.01f);
    EXPECT_NEAR(top.ScreenRect().Center().x, c.kept.left + (c.screen.x - c.kept.left - c.kept.right) * 0.5f, 0.01f);
    EXPECT_NEAR(bottom.ScreenRect().min.y, c.kept.bottom, 0.01f);
    EXPECT_NEAR(bottom.ScreenRect().min.x, c.kept.left, 0.01f);
}

INSTANTIATE_TEST_SUITE_P(
    Screens, SafeArea,
    ::testing::Values(InsetCase{"NothingReported", {1080, 1920}, {}, {0, 48, 0, 48}},
                      InsetCase{"NothingReportedHalfSize", {540, 960}, {}, {0, 24, 0, 24}},
                      // A tall phone scales by its width: 48 * 1/3.
                      InsetCase{"TallPhone", {360, 840}, {}, {0, 16, 0, 16}},
                      InsetCase{"Notch", {1080, 2520}, {0, 132, 0, 0}, {0, 132, 0, 48}},
                      InsetCase{"NotchAndHomeBar", {1170, 2532}, {0, 141, 0, 102}, {0, 141, 0, 102}},
                      InsetCase{"Landscape", {1920, 1080}, {132, 0, 132, 63}, {132, 27, 132, 63}},
                      // Nonsense from a platform: no inset past half the screen, none negative.
                      InsetCase{"Absurd", {540, 960}, {-5, 2000, 0, 0}, {0, 480, 0, 24}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(UiElements, ListsWhatIsDrawnAndWhatTakesTouchesInDrawOrder) {
    UiWorld ui({540, 960});
    Button& buy = ui.AddButton("Buy", {0, 0});
    SceneObject& caption = ui.AddRect("Caption", {0.5f, 0.5f}, {0, 0}, {200, 60}, &buy.Owner());
    caption.AddComponent<Label>().SetText("BUY");
    // A faded group is neither drawn nor touched when it lets touches through...
    SceneObject& hidden = ui.AddRect("Hidden", {0.5f, 0.5f}, {0, 400}, {100, 100});
    auto& group = hidden.AddComponent<CanvasGroup>();
    group.alpha = 0.0f;
    group.blocksRaycasts = false;
    hidden.AddComponent<UiImage>();
    // ...and a clear touch catcher is listed for its touch alone.
    SceneObject& catcher = ui.AddRect("Catcher", {0.5f, 0.5f}, {0, -400}, {100, 100});
    catcher.AddComponent<UiImage>().color = Color::Clear();
    SceneObject& off = ui.AddRect("Off", {0.5f, 0.5f}, {300, 0}, {100, 100});
    off.AddComponent<UiImage>();
    off.SetActive(false);

    const std::vector<UiElement> list = ListUiElements(ui.ui);
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].path, "Canvas/Buy");
    EXPECT_EQ(list[0].kind, UiElementKind::Button);
    EXPECT_EQ(list[0].text, "BUY");
    EXPECT_TRUE(list[0].touch);
    EXPECT_EQ(list[1].path, "Canvas/Buy/Caption");
    EXPECT_EQ(list[1].kind, UiElementKind::Label);
    EXPECT_FALSE(list[1].touch);
    EXPECT_EQ(list[2].path, "Canvas/Catcher");
    EXPECT_TRUE(list[2].touch);
    EXPECT_LT(list[0].order, list[1].order);
    EXPECT_LT(list[1].order, list[2].order);
    // The button's box on a 540 x 960 screen (the canvas at scale 0.5 by the fixture's match).
    const float s = ui.canvas->ScaleFactor();
    EXPECT_NEAR(list[0].rect.Width(), 300 * s, 0.01f);
    EXPECT_NEAR(list[0].rect.Center().x, 270.0f, 0.01f);
}

}  // namespace
}  // namespace eng::test
