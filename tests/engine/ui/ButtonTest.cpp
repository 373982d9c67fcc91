// Buttons: a press fires on release over the same button, once; listeners, colour sets and groups.
#include <gtest/gtest.h>

#include "engine/frame/Engine.h"
#include "engine/ui/CanvasGroup.h"
#include "tests/engine/ui/UiFixture.h"

namespace eng::test {
namespace {

// Drives buttons with simulated fingers and checks what comes out: click counts, button states and
// image colours. A test places a button in reference pixels, turns a point into screen pixels with
// ui.Screen, feeds touches for it and ticks the world, because results are read only after a frame
// has run. Click counters are plain locals captured by reference in the listeners, so they add up
// over all the taps of a test. The parameterised press test covers single gestures; the tests
// after it cover frame order, listener lifetime, covering panels, two fingers, colours and
// copying.
struct PressCase {
    const char* name;
    Vec2 pressAt;       // reference pixels from the canvas centre; the button sits at (0, 0), 300 x 120
    Vec2 releaseAt;
    bool interactable;
    bool groupInteractable;
    int clicks;
};

class ButtonPress : public ::testing::TestWithParam<PressCase> {};

TEST_P(ButtonPress, FiresOnlyForAPressReleasedOverTheSameInteractableButton) {
    const PressCase& c = GetParam();
    UiWorld ui({1080, 2340});
    // The group sits on the parent, not on the button, so the GroupNotInteractable case passes
    // only if a button takes its parent's group into account as well as its own flag.
    SceneObject& holder = ui.world.engine().CreateObject("Holder", ui.canvasObject);
    CanvasGroup& group = holder.AddComponent<CanvasGroup>();
    group.interactable = c.groupInteractable;
    Button& button = ui.AddButton("Play", {0, 0}, {300, 120}, &holder);
    button.interactable = c.interactable;
    int clicks = 0;
    button.onClick.AddListener([&] { ++clicks; });

    ui.world.touches().Press(0, ui.Screen(c.pressAt));
    ui.world.Tick();
    // The halfway point gives the finger a frame between press and release. For ReleaseElsewhere
    // it is (0, 200), already outside the button, whose half height is 60; for MoveAcrossTheButton
    // it is (0, 0), still on it.
    ui.world.touches().MoveTo(0, ui.Screen((c.pressAt + c.releaseAt) * 0.5f));
    ui.world.Tick();
    EXPECT_EQ(clicks, 0) << "nothing fires while the finger is down";
    ui.world.touches().Release(0, ui.Screen(c.releaseAt));
    // The extra ticks would expose a button that fires again in the frames after the release.
    ui.world.Tick(3);
    EXPECT_EQ(clicks, c.clicks);
}

// A 300 x 120 button at the centre reaches 150 to each side and 60 up and down, so (100, 40) and
// (-100, 0) are on it and (0, 400) is not. The last two cases make a perfect tap and turn off one
// flag each, so either flag alone must stop the click.
INSTANTIATE_TEST_SUITE_P(
    Cases, ButtonPress,
    ::testing::Values(PressCase{"PressAndReleaseOver", {0, 0}, {100, 40}, true, true, 1},
                      PressCase{"ReleaseElsewhere", {0, 0}, {0, 400}, true, true, 0},
                      PressCase{"PressElsewhereReleaseOver", {0, 400}, {0, 0}, true, true, 0},
                      PressCase{"MoveAcrossTheButton", {-100, 0}, {100, 0}, true, true, 1},
                      PressCase{"NotInteractable", {0, 0}, {0, 0}, false, true, 0},
                      PressCase{"GroupNotInteractable", {0, 0}, {0, 0}, true, false, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// Records, in its frame call, how many clicks the button had fired by then.
class ClickProbe : public Cloneable<ClickProbe> {
public:
    // Borrowed from the test, which owns the counter; while it is null OnFrame records nothing.
    int* clicks = nullptr;
    // -1 means no click seen yet. Only the first sighting is stored, so later frames cannot
    // overwrite it.
    int seenInFrame = -1;

protected:
    void OnFrame(float) override {
        if (seenInFrame < 0 && clicks && *clicks > 0) seenInFrame = static_cast<int>(GetEngine().Time().frameCount);
    }
};

TEST(Button, PressHandlerRunsBeforeComponentsSeeTheReleaseFrame) {
    UiWorld ui;
    Button& button = ui.AddButton("Play", {0, 0});
    int clicks = 0;
    uint64_t clickFrame = 0;
    button.onClick.AddListener([&] {
        ++clicks;
        clickFrame = ui.world.engine().Time().frameCount;
    });
    ClickProbe& probe = ui.world.Spawn("Probe").AddComponent<ClickProbe>();
    probe.clicks = &clicks;
    ui.world.Tick();
    ui.Tap(ui.Screen({0, 0}));
    ASSERT_EQ(clicks, 1);
    // If the listener ran after the components' frame calls, the probe would notice the click a
    // frame late, or not at all and stay at -1, and the two numbers would differ.
    EXPECT_EQ(static_cast<uint64_t>(probe.seenInFrame), clickFrame);
}

TEST(Button, ListenerThatRemovesAllListenersMakesAOnceOnlyButton) {
    UiWorld ui;
    Button& button = ui.AddButton("TapToStart", {0, 0});
    int starts = 0, second = 0;
    button.onClick.AddListener([&] {
        // The listener clears the list it is being called from and then still uses its capture in
        // ++starts, so the event must keep the running closure alive until it returns. The second
        // listener was registered when the press fired but must not be called any more.
        button.onClick.RemoveAllListeners();
        ++starts;
    });
    button.onClick.AddListener([&] { ++second; });   // skipped once the first listener cleared the press
    EXPECT_EQ(button.onClick.ListenerCount(), 2u);
    ui.Tap(ui.Screen({0, 0}));
    ui.Tap(ui.Screen({0, 0}));
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(second, 0);
    EXPECT_EQ(button.onClick.ListenerCount(), 0u);
}

TEST(Button, ListenerBoundToAnOwnerGoesAwayWithIt) {
    UiWorld ui;
    Button& button = ui.AddButton("Shop", {0, 0});
    SceneObject& owner = ui.world.Spawn("Owner");
    int clicks = 0;
    button.onClick.AddListener(&owner, [&] { ++clicks; });
    ui.world.engine().Destroy(owner);
    // The check allows one frame between Destroy and the tap; it does not require the listener to
    // be gone before that.
    ui.world.Tick();
    ui.Tap(ui.Screen({0, 0}));
    EXPECT_EQ(clicks, 0);
}

TEST(Button, CoveringPanelTakesTheTouchUnlessItsGroupLetsTouchesThrough) {
    UiWorld ui;
    Button& button = ui.AddButton("Under", {0, 0});
    int clicks = 0;
    button.onClick.AddListener([&] { ++clicks; });
    SceneObject& panel = ui.AddRect("Panel", {0.5f, 0.5f}, {0, 0}, {1000, 1000});
    panel.AddComponent<UiImage>();   // drawn after the button: on top
    ui.Tap(ui.Screen({0, 0}));
    EXPECT_EQ(clicks, 0);

    // The group goes on the covering panel itself, and the same tap now reaches the button
    // beneath. The counter is never reset, so the expected totals run 0, 1, 1, 2 through the test.
    panel.AddComponent<CanvasGroup>().blocksRaycasts = false;
    ui.Tap(ui.Screen({0, 0}));
    EXPECT_EQ(clicks, 1);

    // A hidden panel takes nothing either; an invisible (alpha 0) one still does.
    panel.GetComponent<CanvasGroup>()->blocksRaycasts = true;
    // Only the image's own colour becomes transparent here. The panel still takes the touch, so
    // hit testing must not skip an image because it cannot be seen.
    panel.GetComponent<UiImage>()->color.a = 0.0f;
    ui.Tap(ui.Screen({0, 0}));
    EXPECT_EQ(clicks, 1);
    panel.SetActive(false);
    ui.Tap(ui.Screen({0, 0}));
    EXPECT_EQ(clicks, 2);
}

TEST(Button, TwoFingersOnTwoButtonsEachFireOnce) {
    UiWorld ui;
    Button& left = ui.AddButton("Left", {-300, 0});
    Button& right = ui.AddButton("Right", {300, 0});
    int l = 0, r = 0;
    left.onClick.AddListener([&] { ++l; });
    right.onClick.AddListener([&] { ++r; });
    ui.world.touches().Press(1, ui.Screen({-300, 0}));
    ui.world.touches().Press(2, ui.Screen({300, 0}));
    ui.world.Tick();
    // The finger that went down last lifts first. The right button must fire while finger 1 still
    // holds the left one, which shows that presses are tracked per finger.
    ui.world.touches().Release(2);
    ui.world.Tick();
    EXPECT_EQ(r, 1);
    EXPECT_EQ(l, 0);
    ui.world.touches().Release(1);
    ui.world.Tick();
    EXPECT_EQ(l, 1);
}

TEST(Button, ColourSetFollowsHoverPressAndDisable) {
    UiWorld ui;
    SceneObject& o = ui.AddRect("Buy", {0.5f, 0.5f}, {0, 0}, {300, 120});
    UiImage& image = o.AddComponent<UiImage>();
    Button& button = o.AddComponent<Button>();
    button.colors.normal = Color::Hex(0x34C759);
    button.colors.highlighted = Color::Hex(0x5AD27A);
    button.colors.pressed = Color::Hex(0x2A9F47);
    button.colors.disabled = Color::Hex(0xB8BEC6);
    // The colours go to the image when the interface is drawn.
    const auto draw = [&] { ui.ui.DrawList(); };
    ui.world.Tick();
    draw();
    EXPECT_EQ(image.color, button.colors.normal);
    EXPECT_EQ(button.State(), ButtonState::Normal);

    struct Step {
        const char* what;
        // A toggle step uses no position, so its row leaves the point empty.
        int action;   // 0 press at, 1 move to, 2 release, 3 toggle interactable
        Vec2 at;
        ButtonState state;
    };
    // The rows are one continuous story for finger 0, so their order matters: each starts from the
    // state the row before left. The button reaches 60 pixels up from the centre, so (0, 500) is
    // off it. A press that began on the button shows Highlighted while slid off and Pressed again
    // on return, but a finger that went down elsewhere only reaches Highlighted when it slides on.
    const Step steps[] = {
        {"press over it", 0, {0, 0}, ButtonState::Pressed},
        {"slide off while held", 1, {0, 500}, ButtonState::Highlighted},
        {"slide back", 1, {50, 0}, ButtonState::Pressed},
        {"release", 2, {50, 0}, ButtonState::Normal},
        {"finger from elsewhere over it", 0, {0, 500}, ButtonState::Normal},
        {"...slides onto it", 1, {0, 0}, ButtonState::Highlighted},
        {"release over it", 2, {0, 0}, ButtonState::Normal},
        {"made not interactable", 3, {}, ButtonState::Disabled},
        {"pressed while disabled", 0, {0, 0}, ButtonState::Disabled},
        {"released", 2, {0, 0}, ButtonState::Disabled},
        {"interactable again", 3, {}, ButtonState::Normal},
    };
    for (const Step& s : steps) {
        if (s.action == 0) ui.world.touches().Press(0, ui.Screen(s.at));
        if (s.action == 1) ui.world.touches().MoveTo(0, ui.Screen(s.at));
        if (s.action == 2) ui.world.touches().Release(0, ui.Screen(s.at));
        if (s.action == 3) button.interactable = !button.interactable;
        ui.world.Tick();
        EXPECT_EQ(button.State(), s.state) << s.what;
        // Must come before the colour is read: the state changes in the tick, but the image keeps
        // its old colour until the list is asked for.
        draw();
        const Color expected = s.state == ButtonState::Normal        ? button.colors.normal
                               : s.state == ButtonState::Highlighted ? button.colors.highlighted
                               : s.state == ButtonState::Pressed     ? button.colors.pressed
                                                                     : button.colors.disabled;
        EXPECT_EQ(image.color, expected) << s.what;
    }
}

TEST(Button, TemplateCopyPointsAtItsOwnImageAndStartsWithoutListeners) {
    UiWorld ui;
    SceneObject& original = ui.AddRect("Upgrade", {0.5f, 0.5f}, {0, 0}, {300, 120});
    UiImage& image = original.AddComponent<UiImage>();
    Button& button = original.AddComponent<Button>();
    // The reference is set explicitly to the original's image. The copy must have it redirected to
    // its own image; left as it was, pressing the copy would recolour the original.
    button.targetImage = &image;
    button.onClick.AddListener([] {});
    SceneObject& copy = ui.world.engine().Instantiate(original, ui.canvasObject);
    Button* copied = copy.GetComponent<Button>();
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->targetImage.Get(), copy.GetComponent<UiImage>());
    EXPECT_EQ(copied->onClick.ListenerCount(), 0u);
}

}  // namespace
}  // namespace eng::test
