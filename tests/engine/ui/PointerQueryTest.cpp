// "Is the pointer over the interface?": what the blade asks before cutting.
#include <gtest/gtest.h>

#include "engine/ui/Label.h"
#include "tests/engine/ui/UiFixture.h"

namespace eng::test {
namespace {

// Presses finger 0 at four points that each meet at most one rectangle, then drags it both ways
// across the button's edge. For a press that stays put the three queries agree. The drags tell
// them apart: "over" follows where the finger is now, "owned" is settled by where the press began,
// and the pointer query stays true for an owned finger that has left the button.
TEST(PointerQuery, OverRaycastTargetsOnlyAndOwnedUntilTheFingerLifts) {
    UiWorld ui;
    ui.AddButton("Upgrade", {0, -600});
    SceneObject& icon = ui.AddRect("Icon", {0.5f, 0.5f}, {0, 600}, {200, 200});
    icon.AddComponent<UiImage>().raycastTarget = false;   // decoration: the blade cuts through it
    SceneObject& text = ui.AddRect("Title", {0.5f, 0.5f}, {0, 300}, {600, 100});
    // No raycast flag is set here, so the false expected over the label rests on the defaults of
    // Label.
    text.AddComponent<Label>().SetText("LVL 1");
    ui.world.Tick();

    struct Case {
        const char* what;
        Vec2 at;
        bool over;
    };
    const Case cases[] = {{"over the button", {0, -600}, true},
                          {"over empty screen", {0, 0}, false},
                          {"over a decoration", {0, 600}, false},
                          {"over a label", {0, 300}, false}};
    for (const Case& c : cases) {
        ui.world.touches().Press(0, ui.Screen(c.at));
        ui.world.Tick();
        EXPECT_EQ(ui.ui.IsPointerOverInterface(), c.over) << c.what;
        EXPECT_EQ(ui.ui.IsTouchOverInterface(0), c.over) << c.what;
        EXPECT_EQ(ui.ui.IsTouchOwnedByInterface(0), c.over) << c.what;
        ui.world.touches().Release(0);
        // The first tick handles the release; the second gives a frame that starts with no finger
        // down.
        ui.world.Tick();
        ui.world.Tick();
        EXPECT_FALSE(ui.ui.IsPointerOverInterface()) << c.what << ", after the finger lifted";
    }

    // A drag that starts on the button stays the interface's after it leaves it...
    ui.world.touches().Press(0, ui.Screen({0, -600}));
    ui.world.Tick();
    // The button is 120 high around -600, so it ends at -540 and (0, 0) is well clear of it.
    ui.world.touches().MoveTo(0, ui.Screen({0, 0}));
    ui.world.Tick();
    EXPECT_FALSE(ui.ui.IsTouchOverInterface(0));
    EXPECT_TRUE(ui.ui.IsTouchOwnedByInterface(0));
    EXPECT_TRUE(ui.ui.IsPointerOverInterface());
    ui.world.touches().Release(0);
    ui.world.Tick(2);

    // ...while one that starts on the game and crosses the button is over it only while there.
    ui.world.touches().Press(0, ui.Screen({0, 0}));
    ui.world.Tick();
    ui.world.touches().MoveTo(0, ui.Screen({0, -600}));
    ui.world.Tick();
    EXPECT_TRUE(ui.ui.IsTouchOverInterface(0));
    EXPECT_FALSE(ui.ui.IsTouchOwnedByInterface(0));
    ui.world.touches().MoveTo(0, ui.Screen({0, 0}));
    ui.world.Tick();
    EXPECT_FALSE(ui.ui.IsPointerOverInterface());
}

TEST(PointerQuery, SecondFingerIsNotThePrimaryPointer) {
    UiWorld ui;
    ui.AddButton("Upgrade", {0, -600});
    ui.world.touches().Press(0, ui.Screen({0, 0}));
    ui.world.Tick();
    // Finger 0 is both the first one down and the lowest id, so the test does not depend on which
    // of the two makes a pointer primary. Finger 1 has to be asked for by its id.
    ui.world.touches().Press(1, ui.Screen({0, -600}));
    ui.world.Tick();
    EXPECT_FALSE(ui.ui.IsPointerOverInterface());
    EXPECT_TRUE(ui.ui.IsTouchOverInterface(1));
    EXPECT_FALSE(ui.ui.IsTouchOverInterface(0));
}

TEST(PointerQuery, CanvasWithoutInterfaceSystemLogsOneLine) {
    // A plain TestWorld, because UiWorld brings its own UiSystem and the canvas here must find
    // none.
    TestWorld world;
    SceneObject& o = world.Spawn("LonelyCanvas");
    o.AddComponent<Canvas>();
    world.Tick();
    EXPECT_EQ(world.log().Count("no interface system"), 1u);
}

}  // namespace
}  // namespace eng::test
