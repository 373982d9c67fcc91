// A running interface allocates nothing per frame: counters changing every frame, presses, the joystick.
#include <gtest/gtest.h>

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/Label.h"
#include "engine/ui/UiShapes.h"
#include "tests/support/HeapCount.h"
#include "tests/engine/ui/UiFixture.h"

namespace eng::test {
namespace {

// Plays a scripted 40-frame cycle over a panel with a buy button, a money counter and a joystick,
// and compares the heap count before and after. Two cycles run first as warm-up, then three are
// measured. The click count and the quad count at the end show that the measured frames really did
// the work.
TEST(SteadyFrame, ShopCounterAndJoystickFramesAllocateNothing) {
    UiWorld ui({1080, 2340});
    SceneObject& panel = ui.AddRect("Panel", {0.5f, 0}, {0, 300}, {900, 500});
    UiImage& panelImage = panel.AddComponent<UiImage>();
    panelImage.sprite = UiShapes::RoundedRect(28);
    panelImage.type = ImageType::Sliced;
    panelImage.sliceBorder = 29;
    panel.AddComponent<CanvasGroup>().alpha = 0.9f;
    Button& buy = ui.AddButton("Buy", {0, 0}, {400, 140}, &panel);
    int clicks = 0;
    buy.onClick.AddListener([&] { ++clicks; });
    SceneObject& counter = ui.AddRect("Money", {0, 1}, {48, -48}, {400, 100});
    Label& money = counter.AddComponent<Label>();
    money.style.fontSize = 64.0f;
    money.outlineWidth = 3.0f;
    SceneObject& stickArea = ui.AddRect("Stick", {0.5f, 0.5f}, {0, 400}, {1000, 600});
    Joystick& stick = stickArea.AddComponent<Joystick>();
    SceneObject& ring = ui.AddRect("Ring", {0.5f, 0.5f}, {0, 0}, {300, 300}, &stickArea);
    // The ring lies right where the stick is pressed, at (0, 400); with its raycast off, it does
    // not count as a target there.
    ring.AddComponent<UiImage>().raycastTarget = false;
    stick.background = ring.GetComponent<UiRect>();

    // The button never moves, so its centre is read once. The fixture has already ticked, so the
    // screen size is known.
    const Vec2 buyAt = buy.Owner().GetComponent<UiRect>()->ScreenRect().Center();
    auto frame = [&](int i) {
        money.SetNumber(1000000.0 + i * 37.0);   // seven digits every frame
        // Finger 0 holds the button in phases 0 to 4 and finger 1 the stick in phases 10 to 29, so
        // the two presses never overlap.
        const int phase = i % 40;
        if (phase == 0) ui.world.touches().Press(0, buyAt);    // onto the buy button
        if (phase == 5) ui.world.touches().Release(0);
        if (phase == 10) ui.world.touches().Press(1, ui.Screen({0, 400}));    // onto the stick
        if (phase > 10 && phase < 30) ui.world.touches().MoveTo(1, ui.Screen({static_cast<float>(phase * 5), 400}));
        if (phase == 30) ui.world.touches().Release(1);
        ui.world.Tick();
        // Asking for the draw list in every frame puts building it inside the measured work.
        ui.ui.DrawList();
    };
    for (int i = 0; i < 80; ++i) frame(i);   // warm up: buffers reach their working size
    const int clicksBefore = clicks;

    const uint64_t allocationsBefore = HeapAllocations();
    for (int i = 80; i < 200; ++i) frame(i);
    EXPECT_EQ(HeapAllocations() - allocationsBefore, 0u);
    // Frames 80 to 199 are 120 frames, three whole cycles with one click each.
    EXPECT_EQ(clicks - clicksBefore, 3);
    EXPECT_GT(ui.ui.DrawList().QuadCount(), 15u);   // the panel, button, stick and seven digits were drawn
}

}  // namespace
}  // namespace eng::test
