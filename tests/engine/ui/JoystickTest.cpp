// The floating joystick from scripted drags: where it appears, its axes, dead zone and snapping.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/frame/Engine.h"
#include "engine/ui/Joystick.h"
#include "tests/engine/ui/UiFixture.h"

namespace eng::test {
namespace {

struct StickWorld : UiWorld {
    StickWorld() {
        // The lower half of the screen is the touch area; the ring is 300 reference pixels wide.
        area = &ui_area();
        stick = &area->AddComponent<Joystick>();
        SceneObject& ring = AddRect("Background", {0.5f, 0.5f}, {0, 0}, {300, 300}, area);
        ring.AddComponent<UiImage>().raycastTarget = false;
        SceneObject& knob = AddRect("Handle", {0.5f, 0.5f}, {0, 0}, {120, 120}, &ring);
        knob.AddComponent<UiImage>().raycastTarget = false;
        stick->background = ring.GetComponent<UiRect>();
        stick->handle = knob.GetComponent<UiRect>();
        world.Tick();
    }
    SceneObject& ui_area() {
        SceneObject& o = world.engine().CreateObject("JoystickArea", canvasObject);
        UiRect& r = o.AddComponent<UiRect>();
        r.anchorMin = {0, 0};
        r.anchorMax = {1, 0.5f};
        r.size = {0, 0};
        return o;
    }
    float Radius() { return 150.0f * canvas->ScaleFactor(); }   // screen pixels of a full throw
    SceneObject* area = nullptr;
    Joystick* stick = nullptr;
};

TEST(Joystick, AppearsUnderTheFingerAndGivesAxesFromTheDrag) {
    StickWorld w;
    EXPECT_FALSE(w.stick->background->Owner().IsActiveSelf()) << "hidden until touched";
    EXPECT_EQ(Joystick::Find(w.world.engine()), w.stick);
    EXPECT_TRUE(w.area->CompareTag(Joystick::Tag));

    const Vec2 down(300, 500);
    w.world.touches().Press(3, down);
    w.world.Tick();
    ASSERT_TRUE(w.stick->IsHeld());
    EXPECT_TRUE(w.stick->background->Owner().IsActiveSelf());
    EXPECT_NEAR(w.stick->background->ScreenRect().Center().x, down.x, 0.01f);
    EXPECT_NEAR(w.stick->background->ScreenRect().Center().y, down.y, 0.01f);
    EXPECT_EQ(w.stick->Direction(), Vec2(0.0f));

    struct Step {
        Vec2 offset;      // in full throws from where the finger went down
        Vec2 expected;    // (Horizontal, Vertical)
    };
    const float d = 0.70710678f;
    const Step steps[] = {
        {{1, 0}, {1, 0}},       {{0.5f, 0}, {0.5f, 0}},  {{0, -1}, {0, -1}},
        {{3, 0}, {1, 0}},       // pulled past the ring: clamped to the rim
        {{1, 1}, {d, d}},       {{0.05f, 0}, {0, 0}},    // inside the dead zone
    };
    for (const Step& s : steps) {
        w.world.touches().MoveTo(3, down + s.offset * w.Radius());
        w.world.Tick();
        EXPECT_NEAR(w.stick->Horizontal(), s.expected.x, 1e-4f) << s.offset.x << "," << s.offset.y;
        EXPECT_NEAR(w.stick->Vertical(), s.expected.y, 1e-4f) << s.offset.x << "," << s.offset.y;
    }
    w.world.touches().MoveTo(3, down + Vec2(2, 0) * w.Radius());
    w.world.Tick();
    EXPECT_NEAR(w.stick->handle->ScreenRect().Center().x, down.x + w.Radius(), 0.01f) << "the knob stays on the rim";

    w.world.touches().Release(3);
    w.world.Tick();
    EXPECT_FALSE(w.stick->IsHeld());
    EXPECT_EQ(w.stick->Direction(), Vec2(0.0f));
    EXPECT_FALSE(w.stick->background->Owner().IsActiveSelf());
}

TEST(Joystick, SnappingTurnsEachAxisIntoMinusOneZeroOrOne) {
    struct Case {
        float degrees;   // direction of the drag, counter-clockwise from +x
        bool snapH, snapV;
        Vec2 expected;
    };
    const float c30 = std::cos(30.0f * Deg2Rad), s30 = 0.5f;
    const Case cases[] = {
        // Eight sectors of 45 degrees: 20 degrees still reads right, 30 already up-right.
        {0, true, true, {1, 0}},      {20, true, true, {1, 0}},     {30, true, true, {1, 1}},
        {80, true, true, {0, 1}},     {180, true, true, {-1, 0}},   {225, true, true, {-1, -1}},
        {30, true, false, {1, s30}},  {30, false, true, {c30, 1}},  {30, false, false, {c30, s30}},
    };
    for (const Case& c : cases) {
        StickWorld w;
        w.stick->snapHorizontal = c.snapH;
        w.stick->snapVertical = c.snapV;
        const Vec2 down(500, 400);
        w.world.touches().Press(0, down);
        w.world.Tick();
        const float a = c.degrees * Deg2Rad;
        w.world.touches().MoveTo(0, down + Vec2(std::cos(a), std::sin(a)) * w.Radius());
        w.world.Tick();
        EXPECT_NEAR(w.stick->Horizontal(), c.expected.x, 1e-4f) << c.degrees << " " << c.snapH << c.snapV;
        EXPECT_NEAR(w.stick->Vertical(), c.expected.y, 1e-4f) << c.degrees << " " << c.snapH << c.snapV;
    }
}

TEST(Joystick, TouchOutsideItsAreaOrOnAButtonAboveItDoesNotSteer) {
    StickWorld w;
    Button& button = w.AddButton("Shop", {0, -700}, {300, 120});   // inside the lower half, drawn after the area
    w.world.Tick();
    w.world.touches().Press(0, {540, 1500});   // the upper half
    w.world.Tick();
    EXPECT_FALSE(w.stick->IsHeld());
    w.world.touches().Release(0);
    w.world.Tick();

    int clicks = 0;
    button.onClick.AddListener([&] { ++clicks; });
    w.Tap(w.Screen({0, -700}));
    EXPECT_FALSE(w.stick->IsHeld());
    EXPECT_EQ(clicks, 1);

    // A second finger in the area while the first steers does not take the stick over.
    w.world.touches().Press(0, {300, 300});
    w.world.Tick();
    w.world.touches().Press(1, {800, 300});
    w.world.touches().MoveTo(0, Vec2(300, 300) + Vec2(w.Radius(), 0));
    w.world.Tick();
    EXPECT_NEAR(w.stick->Horizontal(), 1.0f, 1e-4f);
    EXPECT_NEAR(w.stick->background->ScreenRect().Center().x, 300.0f, 0.01f);
}

TEST(Joystick, DisablingReleasesTheStick) {
    StickWorld w;
    w.world.touches().Press(0, {300, 300});
    w.world.Tick();
    w.world.touches().MoveTo(0, Vec2(300 + w.Radius(), 300));
    w.world.Tick();
    ASSERT_GT(w.stick->Horizontal(), 0.9f);
    w.stick->SetEnabled(false);
    EXPECT_FALSE(w.stick->IsHeld());
    EXPECT_EQ(w.stick->Horizontal(), 0.0f);
}

}  // namespace
}  // namespace eng::test
