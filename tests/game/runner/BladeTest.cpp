// The blade: its collider rule, frozen multi-touch, the upgrade buttons, combos and blur.
#include <gtest/gtest.h>

#include "engine/core/Math.h"
#include "tests/game/runner/BladeScene.h"

namespace game::test {
namespace {

TEST(Blade, PressOnlyPlacesTheBladeAndCutsNothing) {
    BladeWorld w;
    w.Press(0.75f, 0.5f);
    w.Step();
    EXPECT_FALSE(w.blade->isCutting);
    EXPECT_FALSE(w.ColliderOn());
    EXPECT_NEAR(w.bladeObject->Position().x, w.blade->cam->ScreenToWorldPoint(eng::Vec3(810, 960, 0)).x, 1e-4);
}

TEST(Blade, HeldStillFingerDoesNotCutButAMoveDoes) {
    BladeWorld w;
    w.Press(0.5f, 0.5f);
    w.Step();
    w.world.Tick(6);   // held still for several steps
    EXPECT_TRUE(w.blade->isCutting);
    EXPECT_FALSE(w.ColliderOn());
    EXPECT_TRUE(w.blade->knife->IsActiveSelf());

    // One world unit is 192 pixels here: 0.001 world units is about 0.19 pixels.
    const eng::Vec2 start = w.Screen(0.5f, 0.5f);
    w.world.touches().MoveTo(1, start + eng::Vec2(0.2f, 0.0f));
    w.Step();
    EXPECT_TRUE(w.ColliderOn());
    w.world.Tick(4);   // still again
    EXPECT_FALSE(w.ColliderOn());

    // Below the threshold the collider stays off.
    w.blade->minCuttingVelocity = 0.01f;
    w.world.touches().MoveTo(1, start + eng::Vec2(0.2f + 1.0f, 0.0f));   // ~0.005 units
    w.Step();
    EXPECT_FALSE(w.ColliderOn());
}

TEST(Blade, ReleaseStopsCuttingHidesKnifeAndClearsCombo) {
    BladeWorld w;
    w.Press(0.5f, 0.5f);
    w.Step();
    w.MoveTo(0.6f, 0.5f);
    w.Step();
    w.Touch(*w.note);
    EXPECT_EQ(w.blade->combo, 1);
    w.Release();
    w.Step();
    EXPECT_FALSE(w.blade->isCutting);
    EXPECT_FALSE(w.ColliderOn());
    EXPECT_FALSE(w.blade->bladeTrail->IsActiveSelf());
    EXPECT_EQ(w.blade->combo, 0);
    w.Step();
    EXPECT_FALSE(w.blade->knife->IsActiveSelf());
}

TEST(Blade, TwoTouchesFreezeTheBlade) {
    BladeWorld w;
    w.Press(0.5f, 0.5f);
    w.Step();
    w.MoveTo(0.55f, 0.5f);
    w.Step();
    ASSERT_TRUE(w.ColliderOn());
    const eng::Vec3 frozenAt = w.bladeObject->Position();
    w.Press(0.2f, 0.2f, 2);
    w.MoveTo(0.9f, 0.9f);
    w.world.Tick(6);
    EXPECT_EQ(w.bladeObject->Position(), frozenAt);
    EXPECT_TRUE(w.blade->isCutting);
    EXPECT_TRUE(w.ColliderOn());
}

// A press in a frame that runs no physics step still only places the blade: the next step
// must not start a cut that sweeps from where the previous drag ended.
TEST(Blade, PressInAFrameWithoutAStepIsNotLost) {
    BladeWorld w;
    w.Press(0.2f, 0.2f);
    w.Step();
    w.MoveTo(0.25f, 0.2f);
    w.Step();
    w.Release();
    w.Step();
    bool pressedInStepless = false;
    for (int attempt = 0; attempt < 12 && !pressedInStepless; ++attempt) {
        const double before = w.world.engine().Time().fixedTime;
        w.Press(0.8f, 0.8f);
        w.world.Tick();
        pressedInStepless = w.world.engine().Time().fixedTime == before;
        if (!pressedInStepless) {
            w.Release();
            w.world.Tick();
        }
    }
    ASSERT_TRUE(pressedInStepless);
    w.Step();
    EXPECT_FALSE(w.ColliderOn());
    EXPECT_FALSE(w.blade->isCutting);
    EXPECT_NEAR(w.bladeObject->Position().y, w.blade->cam->ScreenToWorldPoint(eng::Vec3(0, 1536, 0)).y, 1e-4);
}

TEST(Blade, PressOnAnUpgradeButtonBlocksTheStep) {
    BladeWorld w;
    eng::SceneObject& button = w.world.engine().CreateObject("Upgrade2");
    auto& box = button.AddComponent<eng::ScreenBoxCollider>();
    box.SetRect(w.Screen(0.5f, 0.1f), eng::Vec2(300, 150));
    w.world.Tick();
    const eng::Vec3 before = w.bladeObject->Position();
    w.Press(0.5f, 0.1f);
    w.world.Tick(3);
    w.MoveTo(0.52f, 0.1f);
    w.world.Tick(3);
    EXPECT_EQ(w.bladeObject->Position(), before);
    EXPECT_FALSE(w.blade->isCutting);

    // A finger beside the shop (its ray would pass the button) still cuts.
    w.Release();
    w.world.Tick(2);
    w.Press(0.1f, 0.05f);
    w.Step();
    w.MoveTo(0.12f, 0.05f);
    w.Step();
    EXPECT_TRUE(w.blade->isCutting);
    EXPECT_TRUE(w.ColliderOn());
}

TEST(Blade, CombosCountFromTheSecondContactAndReset) {
    BladeWorld w;
    w.Touch(*w.note);
    EXPECT_EQ(w.blade->combo, 1);
    EXPECT_FALSE(w.blade->comboUI->IsActiveSelf());
    EXPECT_TRUE(w.blade->knifeTrail->IsActiveSelf());
    w.world.RunFor(0.3f);
    w.Touch(*w.note);
    EXPECT_EQ(w.blade->combo, 2);
    EXPECT_TRUE(w.blade->comboUI->IsActiveSelf());
    EXPECT_EQ(w.ComboText().Text(), "x2Combo");
    w.Touch(*w.note);
    EXPECT_EQ(w.ComboText().Text(), "x3Combo");
    // 0.6 s after the first contact the count goes back to 0, later contacts notwithstanding.
    w.world.RunFor(0.32f);
    EXPECT_EQ(w.blade->combo, 0);
    // The display hides 1 s after it was shown.
    EXPECT_TRUE(w.blade->comboUI->IsActiveSelf());
    w.world.RunFor(0.75f);
    EXPECT_FALSE(w.blade->comboUI->IsActiveSelf());
}

TEST(Blade, KnifeTrailHidesAboutASecondAfterAContact) {
    BladeWorld w;
    w.Touch(*w.note);
    w.world.RunFor(0.9f);
    EXPECT_TRUE(w.blade->knifeTrail->IsActiveSelf());
    w.world.RunFor(0.2f);
    EXPECT_FALSE(w.blade->knifeTrail->IsActiveSelf());
}

TEST(Blade, TaxAndBombPlayBlurWithoutCountingAsCombo) {
    for (bool bomb : {false, true}) {
        BladeWorld w;
        w.Touch(bomb ? *w.bomb : *w.tax);
        EXPECT_EQ(w.blade->combo, 0);
        EXPECT_FALSE(w.blade->knifeTrail->IsActiveSelf());
        EXPECT_TRUE(w.blade->blurAnim->GetBool("blur"));
        w.world.RunFor(0.52f);
        EXPECT_FALSE(w.blade->blurAnim->GetBool("blur"));
    }
}

TEST(Blade, IdleTransitionKeepsTheKnifeHidden) {
    BladeWorld w;
    w.blade->setKnife = false;
    w.Press(0.5f, 0.5f);
    w.Step();
    w.MoveTo(0.6f, 0.5f);
    w.Step();
    EXPECT_TRUE(w.blade->isCutting);
    EXPECT_FALSE(w.blade->knife->IsActiveSelf());
}

TEST(Knife, TurnsAgainstTheFingersVerticalMovement) {
    BladeWorld w;
    auto* knife = w.blade->knife->GetComponent<Knife>();
    w.Press(0.5f, 0.5f);
    w.Step();
    w.world.touches().MoveTo(1, w.Screen(0.5f, 0.5f) + eng::Vec2(0.0f, 2.0f));
    w.world.Tick();   // the touch is in its moved phase this frame
    const eng::Quat before = w.blade->knife->LocalRotation();
    knife->Rotate();
    const eng::Quat turn = glm::inverse(before) * w.blade->knife->LocalRotation();
    EXPECT_NEAR(eng::AngleDegrees(before, w.blade->knife->LocalRotation()), 10.0f, 0.01f);
    EXPECT_NEAR((turn * eng::Vec3(0, 1, 0)).y, 1.0f, 1e-5);
}

}  // namespace
}  // namespace game::test
