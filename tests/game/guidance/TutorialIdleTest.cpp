// The idle hint: shown until the first room's couch stands, then hidden for good.
#include <gtest/gtest.h>

#include "tests/game/guidance/TutorialScene.h"

namespace game::test {
namespace {

// Checks when the idle hint is visible in the TutorialWorld scene. A stored 1 hides it from the
// start; otherwise it stays until the couch becomes active, which also writes the key, and that
// key keeps it hidden after a reload.
TEST(IdleTutorial, AtStartTheStoredValueDecidesWhetherTheHintShows) {
    struct Case {
        int stored;   // -1: absent
        bool shown;
    };
    // Each case gets its own world and store. An absent key and a stored 0 must act alike.
    for (const Case c : {Case{-1, true}, Case{0, true}, Case{1, false}}) {
        TutorialWorld w(StoredProgress{.idleTutorial = c.stored});
        ASSERT_NE(w.idleHint, nullptr);
        w.world.Tick(5);
        EXPECT_EQ(w.idleHint->IsActiveSelf(), c.shown) << "stored " << c.stored;
    }
}

TEST(IdleTutorial, TheCouchShowingHidesTheHintInThatFrameAndForGood) {
    TutorialWorld w;
    w.world.RunFor(1.0f);
    EXPECT_TRUE(w.idleHint->IsActiveSelf());
    EXPECT_FALSE(w.world.store().HasKey(SettingsKeys::IdleTutorial));

    w.couch->SetActive(true);
    w.world.Tick();
    EXPECT_FALSE(w.idleHint->IsActiveSelf());
    EXPECT_EQ(w.world.store().GetInt(SettingsKeys::IdleTutorial), 1);

    w.couch->SetActive(false);
    w.world.RunFor(1.0f);
    EXPECT_FALSE(w.idleHint->IsActiveSelf()) << "a couch hidden again does not bring the hint back";

    // The rebuilt scene has a new, hidden couch, so only the stored value can keep the hint away.
    w.Reload();
    ASSERT_NE(w.idleHint, nullptr);
    ASSERT_FALSE(w.couch->IsActiveSelf());
    w.world.RunFor(1.0f);
    EXPECT_FALSE(w.idleHint->IsActiveSelf()) << "the next scene starts without it";
}

TEST(IdleTutorial, WithoutACouchTheHintStaysAndSaysSoOnce) {
    TutorialWorld w(StoredProgress{.couch = false});
    w.world.RunFor(2.0f);
    EXPECT_TRUE(w.idleHint->IsActiveSelf());
    // One line in the log after two seconds of frames, not one per frame.
    EXPECT_EQ(w.world.log().Count("no \"Couch\""), 1u);
    EXPECT_FALSE(w.world.store().HasKey(SettingsKeys::IdleTutorial));
}

}  // namespace
}  // namespace game::test
