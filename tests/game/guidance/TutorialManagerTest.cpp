// Tutorial panels: one named panel at a time, for a given time; overlapping routines.
#include <gtest/gtest.h>

#include "game/frame/TutorialTypes.h"
#include "game/guidance/TutorialManager.h"
#include "tests/support/TestWorld.h"

namespace game {
namespace {

// Checks how TutorialManager opens a named child panel and closes it after its time. The fixture
// gives the manager three hidden panels; tests open them by name, step the frames and look at the
// panels and at the manager's current one. A newer routine does not cancel an older one, so the
// older one's end closes whatever panel is open by then.
class Panels : public ::testing::Test {
protected:
    void SetUp() override {
        world.LoadScene([](eng::Engine& e, eng::Scene&) {
            eng::SceneObject& o = e.CreateObject("Tutorials");
            o.AddComponent<TutorialManager>();
            for (const char* name : {TutorialTypes::Swerve, TutorialTypes::DragAndMove, TutorialTypes::TapTap})
                e.CreateObject(name, &o).SetActive(false);
        });
        world.Tick();
        manager = TutorialManager::Instance();
        ASSERT_NE(manager, nullptr);
    }
    // The child is used without a null check, so the name must be that of a panel that still
    // exists.
    bool Shown(const char* name) const { return manager->Owner().FindChild(name)->IsActiveSelf(); }

    eng::test::TestWorld world;
    TutorialManager* manager = nullptr;
};

TEST_F(Panels, APanelShowsFromTheNextFrameForItsTime) {
    manager->OpenTutorial(TutorialTypes::Swerve, 4.0f, 0.0f);
    EXPECT_FALSE(Shown(TutorialTypes::Swerve));
    world.Tick();
    EXPECT_TRUE(Shown(TutorialTypes::Swerve));
    EXPECT_EQ(manager->tutorial.Get(), manager->Owner().FindChild(TutorialTypes::Swerve));
    world.RunFor(3.9f);
    EXPECT_TRUE(Shown(TutorialTypes::Swerve));
    // 3.9 and 0.2 seconds bracket the panel's 4 seconds.
    world.RunFor(0.2f);
    EXPECT_FALSE(Shown(TutorialTypes::Swerve));
    EXPECT_FALSE(manager->tutorial);
}

TEST_F(Panels, AStartingTimeDelaysThePanel) {
    // Shown for 1 second after a delay of 0.5: still hidden at 0.45, visible at 0.55.
    manager->StartRoutine(manager->OpenTutorialByName(TutorialTypes::DragAndMove, 1.0f, 0.5f));
    world.RunFor(0.45f);
    EXPECT_FALSE(Shown(TutorialTypes::DragAndMove));
    world.RunFor(0.1f);
    EXPECT_TRUE(Shown(TutorialTypes::DragAndMove));
}

TEST_F(Panels, TheOlderRoutineCutsTheNewerPanelShort) {
    manager->OpenTutorial(TutorialTypes::Swerve, 4.0f, 0.0f);
    world.RunFor(2.0f);
    manager->OpenTutorial(TutorialTypes::DragAndMove, 4.0f, 0.0f);
    EXPECT_FALSE(Shown(TutorialTypes::Swerve)) << "the first panel hides at once";
    world.Tick();
    EXPECT_TRUE(Shown(TutorialTypes::DragAndMove));
    world.RunFor(1.9f);
    EXPECT_TRUE(Shown(TutorialTypes::DragAndMove));
    // The first routine ends 4 seconds after its start, which is only 2 seconds into the second
    // panel's own 4. The checks at about 3.9 and 4.1 seconds lie on either side of that end.
    world.RunFor(0.2f);
    EXPECT_FALSE(Shown(TutorialTypes::DragAndMove)) << "the first routine's end closes the second panel";
    // Runs past the second routine's own end, which finds its panel already closed.
    world.RunFor(3.0f);
    EXPECT_FALSE(Shown(TutorialTypes::DragAndMove));
}

TEST_F(Panels, AnUnknownNameClosesThePanelOpensNothingAndSaysSo) {
    manager->OpenTutorial(TutorialTypes::Swerve, 4.0f, 0.0f);
    world.Tick();
    manager->OpenTutorial("NoSuchPanel", 4.0f, 0.0f);
    world.Tick();
    // The open panel is closed even though the new name matches none.
    EXPECT_FALSE(Shown(TutorialTypes::Swerve));
    EXPECT_FALSE(manager->tutorial);
    EXPECT_TRUE(world.log().Contains("no tutorial panel \"NoSuchPanel\""));
}

TEST_F(Panels, ClosingWithNothingShownOrADestroyedPanelDoesNothing) {
    manager->CloseTutorial();
    manager->OpenTutorial(TutorialTypes::TapTap, 4.0f, 0.0f);
    world.Tick();
    // The panel goes while the manager still has it as the current one, so the close that follows
    // must cope with an object that no longer exists.
    world.engine().Destroy(*manager->Owner().FindChild(TutorialTypes::TapTap));
    world.Tick();
    manager->CloseTutorial();
    world.RunFor(4.5f);   // the routine's own close finds nothing either
    EXPECT_FALSE(manager->tutorial);
}

}  // namespace
}  // namespace game
