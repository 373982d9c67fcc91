// The haptic dispatcher and its shortcuts.
#include <gtest/gtest.h>

#include "game/guidance/HapticManager.h"
#include "game/guidance/Vibrations.h"
#include "tests/support/TestWorld.h"

namespace game {
namespace {

TEST(Vibrations, EachShortcutPlaysItsOwnKind) {
    struct Case {
        const char* name;
        // The shortcuts are static functions, so a plain function pointer is enough to call each
        // from the table.
        void (*play)();
        eng::HapticKind kind;
    };
    const Case cases[] = {
        {"Failure", &Vibrations::Failure, eng::HapticKind::Failure},
        {"Heavy", &Vibrations::Heavy, eng::HapticKind::HeavyImpact},
        {"Light", &Vibrations::Light, eng::HapticKind::LightImpact},
        {"Warning", &Vibrations::Warning, eng::HapticKind::Warning},
        {"Medium", &Vibrations::Medium, eng::HapticKind::MediumImpact},
        {"Soft", &Vibrations::Soft, eng::HapticKind::SoftImpact},
        {"Rigid", &Vibrations::Rigid, eng::HapticKind::RigidImpact},
        {"Succes", &Vibrations::Succes, eng::HapticKind::Success},
        {"Selection", &Vibrations::Selection, eng::HapticKind::Selection},
    };
    eng::test::TestWorld world;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One world serves all cases, so the counts of the previous case are cleared first.
        world.haptics().Reset();
        c.play();
        EXPECT_EQ(world.haptics().Count(c.kind), 1);
        // The total catches a shortcut that plays a second kind besides its own.
        EXPECT_EQ(world.haptics().Total(), 1);
    }
}

TEST(HapticManager, PassesEveryKindThroughUnchanged) {
    eng::test::TestWorld world;
    for (int kind = 0; kind < eng::HapticKindCount; ++kind) {
        world.haptics().Reset();
        // The same number is cast to both enums, so HapticType and eng::HapticKind must keep the
        // same order. Reordering one of them, or inserting a value in the middle, makes this fail
        // for the kinds that moved.
        HapticManager::Haptic(static_cast<HapticType>(kind));
        EXPECT_EQ(world.haptics().Count(static_cast<eng::HapticKind>(kind)), 1) << kind;
    }
}

TEST(HapticManager, SurvivesSceneLoadsAndHoldsTheDevicePreparedWhileEnabled) {
    eng::test::TestWorld world;
    // Only the boot scene creates the manager. The level scene has none, so finding one after the
    // load means the first survived.
    world.engine().AddScene("boot", [](eng::Engine& e, eng::Scene&) {
        e.CreateObject("HapticManager").AddComponent<HapticManager>();
    });
    world.engine().AddScene("level", [](eng::Engine& e, eng::Scene&) { e.CreateObject("Level"); });
    world.engine().LoadSceneNow(0);
    world.Tick();
    EXPECT_TRUE(world.haptics().IsPrepared());

    world.engine().LoadScene(1);
    world.Tick(2);
    auto* dispatcher = world.engine().FindFirstObjectOfType<HapticManager>();
    ASSERT_NE(dispatcher, nullptr) << "kept across the load";
    // The scene change must not leave the device released, even though the scene that created the
    // manager is gone.
    EXPECT_TRUE(world.haptics().IsPrepared());
    // Disabling releases the device and enabling prepares it again, so the prepared state follows
    // the component's enabled state and is not set just once at start.
    dispatcher->SetEnabled(false);
    EXPECT_FALSE(world.haptics().IsPrepared());
    dispatcher->SetEnabled(true);
    EXPECT_TRUE(world.haptics().IsPrepared());
}

}  // namespace
}  // namespace game
