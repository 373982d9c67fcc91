// The on-screen pointer: a sign over an item well inside the screen, an arrow pinned to the
// margin otherwise.
#include <gtest/gtest.h>

#include "content/level/RunnerInterface.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRect.h"
#include "game/guidance/ItemPointer.h"
#include "tests/support/TestWorld.h"

namespace game {
namespace {

// Checks which picture the item marker shows and where on the screen it lands. The fixture builds
// an orthographic main camera, a canvas and an object named Item, then looks up the pointer that
// the content code added. Apart from the idle test, each test moves the item, hands it over with
// SetItemTransformForTutorials, runs a frame and compares the marker's centre with the expected
// pixel position.
class Pointer : public ::testing::Test {
protected:
    void SetUp() override {
        world.LoadScene([](eng::Engine& e, eng::Scene&) {
            eng::SceneObject& camera = e.CreateObject("MainCamera");
            camera.SetTag("MainCamera");
            auto& cam = camera.AddComponent<eng::Camera>();
            cam.SetOrthographic(true);
            camera.SetPosition({0.0f, 0.0f, -10.0f});
            eng::SceneObject& ui = e.CreateObject("UI");
            ui.AddComponent<eng::Canvas>();
            content::BuildItemPointer(e, ui);
            e.CreateObject("Item");
        });
        pointer = world.engine().FindFirstObjectOfType<ItemPointer>();
        // A fatal failure in SetUp makes googletest skip the test body, so no test runs with a
        // null pointer.
        ASSERT_NE(pointer, nullptr);
        ASSERT_TRUE(pointer->arrow && pointer->sign);
        item = world.engine().FindByName("Item");
        cam = eng::Camera::Main();
        ASSERT_NE(cam, nullptr);
    }
    eng::Vec2 MarkerCentre() const { return pointer->pointerRectTransform->ScreenRect().Center(); }
    eng::Vec3 ItemOnScreen() const { return cam->WorldToScreenPoint(item->Position()); }

    eng::test::TestWorld world;
    ItemPointer* pointer = nullptr;
    eng::SceneObject* item = nullptr;
    eng::Camera* cam = nullptr;
};

TEST_F(Pointer, TakesItsMarkerWhenCreatedAndIdlesWithoutATarget) {
    EXPECT_EQ(pointer->borderSize, 100.0f);
    ASSERT_TRUE(pointer->image);
    pointer->image->sprite = nullptr;   // blank, so that a picture chosen while idle shows
    world.Tick(3);
    EXPECT_EQ(pointer->image->sprite, nullptr) << "nothing to point at: neither arrow nor sign";
    EXPECT_FALSE(pointer->pointerRectTransform->Owner().IsActiveSelf());
}

TEST_F(Pointer, SignOverAnItemInsideTheScreen) {
    item->SetPosition({1.0f, 2.0f, 0.0f});
    pointer->SetItemTransformForTutorials(*item);
    // Handing over the item activates the marker at once; the picture and position are read only
    // after a frame.
    EXPECT_TRUE(pointer->pointerRectTransform->Owner().IsActiveSelf());
    world.Tick();
    EXPECT_EQ(pointer->image->sprite, pointer->sign);
    const eng::Vec3 s = ItemOnScreen();
    EXPECT_NEAR(MarkerCentre().x, s.x, 0.5f);
    EXPECT_NEAR(MarkerCentre().y, s.y, 0.5f);
    EXPECT_EQ(pointer->pointerRectTransform->Owner().LocalPosition().z, 0.0f);
}

TEST_F(Pointer, AnItemExactlyOnTheMarginCountsAsOutside) {
    item->SetPosition({-2.0f, 1.0f, 0.0f});
    pointer->borderSize = ItemOnScreen().x;   // exactly b pixels from the left edge
    pointer->SetItemTransformForTutorials(*item);
    world.Tick();
    // Equality falls on the arrow's side. The arrow sits at x = borderSize, which here is also the
    // item's own x.
    EXPECT_EQ(pointer->image->sprite, pointer->arrow);
    EXPECT_NEAR(MarkerCentre().x, pointer->borderSize, 0.5f);
    EXPECT_NEAR(MarkerCentre().y, ItemOnScreen().y, 0.5f);
}

TEST_F(Pointer, AnItemFarToTheLeftGetsTheArrowPinnedAtTheMarginWithItsOwnHeight) {
    item->SetPosition({-500.0f, 1.5f, 0.0f});
    pointer->SetItemTransformForTutorials(*item);
    world.Tick();
    EXPECT_EQ(pointer->image->sprite, pointer->arrow);
    EXPECT_NEAR(MarkerCentre().x, 100.0f, 0.5f);
    // Only x is held at the margin; the height still follows the item.
    EXPECT_NEAR(MarkerCentre().y, ItemOnScreen().y, 0.5f);
    const float roll = eng::ToEulerDegrees(pointer->pointerRectTransform->Owner().LocalRotation()).z;
    // A half turn can read as +180 or -180 degrees, hence the absolute value.
    EXPECT_NEAR(std::abs(roll), 180.0f, 0.5f) << "turned toward the left";
}

TEST_F(Pointer, AnItemBelowAndRightIsPinnedToTheCorner) {
    item->SetPosition({400.0f, -400.0f, 0.0f});
    pointer->SetItemTransformForTutorials(*item);
    world.Tick();
    const eng::Vec2 screen = world.engine().Input().screenSize;
    // Both axes are held at once: x at the screen width less 100, y at 100, since screen y grows
    // upward.
    EXPECT_NEAR(MarkerCentre().x, screen.x - 100.0f, 0.5f);
    EXPECT_NEAR(MarkerCentre().y, 100.0f, 0.5f);
}

}  // namespace
}  // namespace game
