// The desktop mouse: a click is a tap however briefly the button is held.
#include <gtest/gtest.h>

#include "engine/platform/desktop/MouseTouch.h"
#include "tests/engine/ui/UiFixture.h"

namespace eng::test {
namespace {

// Feeds MouseTouch button and cursor calls by hand, so no window or real mouse is needed, then
// ticks a test world that reads the touches it produces. The parameterised cases follow a press
// through the UI to a Button's click count; the drag test reads the engine's pointer input
// instead. Input reported between ticks shows up only once the next tick has run.
struct ClickCase {
    const char* name;
    int framesHeld;   // frames between the press and the release; 0: both before one frame
    int clicks;
};

class MouseClick : public ::testing::TestWithParam<ClickCase> {};

TEST_P(MouseClick, PressesTheButtonUnderIt) {
    const ClickCase& c = GetParam();
    UiWorld ui({540, 960});
    Button& button = ui.AddButton("Start", {0, 0});
    int clicks = 0;
    button.onClick.AddListener([&] { ++clicks; });
    MouseTouch mouse(ui.world.touches());

    const Vec2 at = ui.Screen({0, 0});
    mouse.ButtonChanged(true, at);
    // With framesHeld 0 the loop is skipped, so press and release both arrive with no tick between
    // them and must still count as one click.
    for (int i = 0; i < c.framesHeld; ++i) {
        mouse.FrameCursor(at);
        ui.world.Tick();
    }
    mouse.ButtonChanged(false, at);
    // Three frames are allowed for the click to come through; the test does not fix which of them
    // delivers it.
    ui.world.Tick(3);
    EXPECT_EQ(clicks, c.clicks);
    EXPECT_FALSE(mouse.IsDown());
}

INSTANTIATE_TEST_SUITE_P(Cases, MouseClick,
                         ::testing::Values(ClickCase{"PressAndReleaseInOneFrame", 0, 1},
                                           ClickCase{"HeldForAFrame", 1, 1}, ClickCase{"HeldForAWhile", 30, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(MouseTouch, ADragMovesTouchZeroAndLettingGoEndsIt) {
    UiWorld ui({540, 960});
    MouseTouch mouse(ui.world.touches());
    mouse.ButtonChanged(true, {100, 100});
    ui.world.Tick();
    EXPECT_TRUE(ui.world.engine().Input().pointerDown);
    mouse.FrameCursor({200, 150});
    ui.world.Tick();
    EXPECT_EQ(ui.world.engine().Input().pointerPosition, Vec2(200, 150));
    mouse.ButtonChanged(true, {200, 150});   // a repeated press changes nothing
    mouse.LetGo();
    ui.world.Tick();
    EXPECT_TRUE(ui.world.engine().Input().pointerUp);
    EXPECT_FALSE(ui.world.engine().Input().pointerHeld);
}

}  // namespace
}  // namespace eng::test
