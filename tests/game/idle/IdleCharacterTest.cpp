// The idle character and its joystick: walking after the start tap only, the height rule, the
// turn and the animation bools, one payment request per stop, the zone backgrounds and pick-ups.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include <cmath>

#include "engine/core/Haptics.h"
#include "tests/game/idle/IdleScene.h"

namespace game::test {
namespace {

using eng::HapticKind;

TEST(JoystickControl, BeforeTheStartTapTheCharacterStaysAndNoHintShows) {
    IdleWorld w;
    w.Steer({1.0f, 0.0f});
    w.world.RunFor(1.0f);
    EXPECT_FLOAT_EQ(w.player->Position().x, 0.0f);
    EXPECT_FALSE(w.tutorials->tutorial) << "\"DragAndMove\" waits for the start tap";
}

TEST(JoystickControl, AfterTheStartTapTheStickWalksTurnsAndAnimatesTheCharacter) {
    IdleWorld w;
    w.Start();
    ASSERT_TRUE(w.control->IsEnabled());
    w.world.Tick();
    ASSERT_TRUE(w.tutorials->tutorial);
    EXPECT_EQ(w.tutorials->tutorial->Name(), TutorialTypes::DragAndMove);
    EXPECT_TRUE(w.animator->GetBool("Idle"));
    EXPECT_FALSE(w.animator->GetBool("Walk"));

    // Full throw to the right: world +x at movSpeed; the facing turns to +x.
    w.Steer({1.0f, 0.0f});
    w.world.Tick(2);
    const float x0 = w.player->Position().x;
    w.world.RunFor(1.0f);
    EXPECT_NEAR(w.player->Position().x - x0, 5.0f, 0.2f);
    EXPECT_NEAR(w.player->Position().z, 0.0f, 1e-3f);
    EXPECT_FALSE(w.control->isRelase);
    EXPECT_TRUE(w.animator->GetBool("Walk"));
    EXPECT_FALSE(w.animator->GetBool("Idle"));
    EXPECT_NEAR(w.player->Forward().x, 1.0f, 1e-3f);

    // Up the screen is world +z.
    w.Steer({0.0f, 1.0f});
    w.world.RunFor(0.5f);
    EXPECT_GT(w.player->Position().z, 2.0f);
    EXPECT_NEAR(w.player->Forward().z, 1.0f, 1e-3f);

    w.Release();
    w.world.Tick(2);
    EXPECT_TRUE(w.control->isRelase);
    EXPECT_TRUE(w.animator->GetBool("Idle"));
    const Vec3 stopped = w.player->Position();
    w.world.RunFor(0.5f);
    EXPECT_EQ(w.player->Position(), stopped);
    EXPECT_TRUE(w.tutorials->tutorial) << "the hint is open for 4 s";
    w.world.RunFor(3.5f);
    EXPECT_FALSE(w.tutorials->tutorial);
}

TEST(JoystickControl, TheHeightIsPinnedAfterEveryFrame) {
    IdleWorld w;
    w.Start();
    for (float y : {-4.0f, 0.0f, 9.5f}) {
        Vec3 p = w.player->Position();
        w.player->SetPosition(Vec3(p.x, y, p.z));
        w.world.Tick();
        EXPECT_FLOAT_EQ(w.player->Position().y, 3.2f) << "from " << y;
    }
}

TEST(JoystickControl, WithoutAJoystickItWaitsAndOpensTheHintWhenOneShows) {
    IdleWorld w;
    SceneObject* stick = w.joystick;
    stick->SetActive(false);
    w.Start();
    w.world.RunFor(1.0f);
    EXPECT_FALSE(w.tutorials->tutorial) << "the idle world's joystick is not shown yet";
    EXPECT_FLOAT_EQ(w.player->Position().y, 3.2f);
    stick->SetActive(true);
    w.world.RunFor(0.25f);   // it looks again a few times a second
    ASSERT_TRUE(w.tutorials->tutorial);
    EXPECT_EQ(w.tutorials->tutorial->Name(), TutorialTypes::DragAndMove);
}

// A stop in a zone is one request; steering clears it and the next stop makes another.
TEST(IdleCharacter, OneStopInAZoneMakesOnePaymentRequest) {
    for (ZoneKind kind : {ZoneKind::Upgrade, ZoneKind::Area}) {
        IdleWorld w({.zones = {{kind, "Zone", Vec3(0.0f, 0.0f, 0.0f), 100.0f}}});
        w.SetBank(1000.0f);
        w.Start();
        w.world.RunFor(3.0f);
        EXPECT_FLOAT_EQ(w.Bank(), 900.0f) << "standing still three seconds pays once";
        // A bought area closes its volume, which ends the stop; an upgrade zone keeps it.
        EXPECT_EQ(w.character->onProcess, kind == ZoneKind::Upgrade);

        w.Steer({0.3f, 0.0f});
        w.world.Tick(2);
        EXPECT_FALSE(w.character->onProcess) << "steering ends the stop";
        w.Release();
        w.world.RunFor(2.0f);
        const float expected = kind == ZoneKind::Upgrade ? 750.0f : 900.0f;   // the next price, 150; a bought area: nothing
        EXPECT_FLOAT_EQ(w.Bank(), expected);
    }
}

TEST(IdleCharacter, WalkingThroughAZonePaysNothingButLightsItsBackground) {
    IdleWorld w({.zones = {{ZoneKind::Area, "Zone", Vec3(3.0f, 0.0f, 0.0f), 100.0f}}});
    w.SetBank(1000.0f);
    w.Start();
    w.Steer({1.0f, 0.0f});
    bool litInside = false;
    for (int i = 0; i < 120; ++i) {
        w.world.Tick();
        const float x = w.player->Position().x;
        if (x > 2.8f && x < 3.2f) litInside = std::fabs(w.BackgroundAlpha("Zone") - 200.0f / 255.0f) < 1e-6f;
    }
    ASSERT_GT(w.player->Position().x, 6.0f);
    EXPECT_TRUE(litInside);
    EXPECT_FLOAT_EQ(w.BackgroundAlpha("Zone"), 100.0f / 255.0f);
    EXPECT_FLOAT_EQ(w.Bank(), 1000.0f);
    EXPECT_EQ(w.Haptics(HapticKind::LightImpact), 1) << "leaving the zone";
    EXPECT_EQ(w.Haptics(HapticKind::Success) + w.Haptics(HapticKind::Failure), 0);
}

TEST(IdleCharacter, APickUpAddsOneUnitOfTheCurrentValueAndIsGone) {
    struct Case {
        float value;   // moneyObjectValue last written by anyone; 5 when no note was cut
        float expected;
    };
    for (const Case c : {Case{-1.0f, 5.0f}, Case{50.0f, 50.0f}}) {
        IdleWorld w({.pickUps = {Vec3(2.0f, 0.0f, 0.0f)}});
        if (c.value > 0.0f) MoneyManager::Instance()->moneyObjectValue = c.value;
        w.Start();
        w.PlaceAt(Vec3(2.0f, 0.0f, 0.0f));
        w.world.Tick(3);
        EXPECT_FLOAT_EQ(w.Bank(), c.expected);
        EXPECT_FLOAT_EQ(w.world.store().GetFloat("Money"), c.expected);
        EXPECT_EQ(w.world.engine().FindByName("PickUp0"), nullptr);
        EXPECT_EQ(w.Haptics(HapticKind::LightImpact), 1);
        w.world.Tick(10);
        EXPECT_FLOAT_EQ(w.Bank(), c.expected) << "taken once";
    }
}

TEST(IdleCharacter, ASuccessfulPaymentPlaysTheEffectOfEightNotes) {
    IdleWorld w({.zones = {{ZoneKind::Upgrade, "Zone", Vec3(0.0f), 100.0f}}});
    w.SetBank(100.0f);
    w.Start();
    auto effect = [&]() { return w.world.engine().FindByName("PayingEffect(Clone)"); };
    int most = 0, made = 0;
    int previous = 0;
    for (int i = 0; i < 60 && !effect(); ++i) w.world.Tick();
    ASSERT_NE(effect(), nullptr);
    const double start = w.world.engine().Time().time;
    double lastNote = 0.0;
    while (w.world.engine().Time().time - start < 1.2) {
        int live = 0;
        for (std::size_t i = 0; i < effect()->ChildCount(); ++i)
            live += effect()->Child(i).Name() == "PathMoney(Clone)" && effect()->Child(i).IsActiveSelf();
        if (live > previous) {
            made += live - previous;
            lastNote = w.world.engine().Time().time;
        }
        previous = live;
        most = std::max(most, live);
        w.world.Tick();
    }
    EXPECT_EQ(made, 8);
    EXPECT_NEAR(lastNote - start, 0.35, 0.04) << "one note every 0.05 s";
    EXPECT_LE(most, 8);
    EXPECT_EQ(previous, 0) << "each note is gone 0.65 s after it came";
    w.world.RunFor(2.0f);
    EXPECT_EQ(effect(), nullptr) << "the effect is removed 3 s after the payment";
}

// Payments play the copies of the effect the character made when it started, each shown
// again from where the character stands; a payment while all of them play makes one more copy,
// which goes with its end.
TEST(IdleCharacter, PaymentsPlayTheEffectsCopiesAgain) {
    IdleWorld w({.zones = {{ZoneKind::Upgrade, "Zone", Vec3(0.0f), 100.0f}}});
    w.SetBank(1.0e9f);
    w.Start();
    auto copies = [&] {
        std::vector<const SceneObject*> found;
        const eng::Scene& scene = w.world.engine().ActiveScene();
        for (std::size_t i = 0; i < scene.RootCount(); ++i)
            if (scene.Root(i).Name() == "PayingEffect(Clone)") found.push_back(&scene.Root(i));
        return found;
    };
    const std::vector<const SceneObject*> made = copies();
    ASSERT_EQ(made.size(), IdleCharacter::PayingEffectCopies) << "made, hidden, when the character starts";
    EXPECT_EQ(w.world.engine().FindByName("PayingEffect(Clone)"), nullptr);
    auto pay = [&](float x) {
        w.PlaceAt(Vec3(x, 0.0f, 30.0f));   // off the zone, so the next stop asks again
        w.world.Tick(3);
        w.PlaceAt(Vec3(0.0f));
        for (int i = 0; i < 60; ++i) {
            w.world.Tick();
            if (SceneObject* e = w.world.engine().FindByName("PayingEffect(Clone)"); e && e->IsActiveSelf()) return e;
        }
        return static_cast<SceneObject*>(nullptr);
    };
    std::vector<SceneObject*> played;
    for (int i = 0; i < 6; ++i) {
        SceneObject* effect = pay(0.0f);
        ASSERT_NE(effect, nullptr) << "payment " << i;
        played.push_back(effect);
        w.world.RunFor(3.2f);
        EXPECT_FALSE(effect->IsActiveSelf()) << "payment " << i << ": the effect ends 3 s after it began";
    }
    for (SceneObject* e : played) EXPECT_NE(std::find(made.begin(), made.end(), e), made.end());
    EXPECT_EQ(played[4], played[0]) << "the copies take their turns";
    EXPECT_EQ(copies(), made) << "no new copies";

    // Effects in quick succession: the fifth, while four play, makes a copy of its own.
    for (int i = 0; i < 5; ++i) {
        w.character->InstantiateMoney();
        w.world.RunFor(0.3f);
    }
    EXPECT_EQ(copies().size(), made.size() + 1);
    w.world.RunFor(3.0f);
    EXPECT_EQ(copies(), made) << "the extra copy goes with its end";
}

}  // namespace
}  // namespace game::test
