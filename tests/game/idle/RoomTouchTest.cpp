// The rooms under a finger: a spot's sign stands where the idle camera sees its spot and takes
// the touch, the panel's window buys; in the runner's flat view the signs take nothing. In the
// shipped level the idle hint stands by the couch's spot and goes once the couch is bought.
#include <gtest/gtest.h>

#include "content/Content.h"
#include "content/scenes/SceneList.h"
#include "engine/ui/UiRect.h"
#include "game/guidance/TutorialIdle.h"
#include "tests/game/idle/RoomsScene.h"

namespace game::test {
namespace {

eng::Vec2 CentreOf(eng::SceneObject& o) { return o.GetComponent<eng::UiRect>()->ScreenRect().Center(); }

void Tap(RoomsWorld& w, eng::Vec2 at) {
    w.world.touches().Press(0, at);
    w.world.Tick();
    w.world.touches().Release(0, at);
    w.world.Tick();
}

TEST(RoomTouch, ATapOnASignOpensItsPanelAndATapOnThePanelBuysThePiece) {
    RoomsWorld w(nullptr, 1000.0f);
    w.world.Tick();   // the signs are placed over their spots
    eng::SceneObject& sign = w.SignButton(1, "CouchParent").Owner();
    const eng::Vec2 at = CentreOf(sign);
    const eng::Vec3 spot = w.camera->WorldToScreenPoint(w.Spot(1, "CouchParent").TransformPoint(eng::Vec3(0, 1.1f, 0)));
    EXPECT_NEAR(at.x, spot.x, 1.0f);
    EXPECT_NEAR(at.y, spot.y, 1.0f);

    Tap(w, at);
    eng::SceneObject& panel = w.Panel(1, "CouchParent");
    ASSERT_TRUE(panel.IsActiveSelf());
    Tap(w, CentreOf(panel));
    EXPECT_EQ(w.world.store().GetInt("IsBoughtCouchUI"), 1);
    EXPECT_TRUE(w.Model(1, "CouchParent").IsActiveSelf());
    EXPECT_LT(w.Bank(), 1000.0f);
}

TEST(RoomTouch, InTheRunnersFlatViewTheSignsTakeNoTouch) {
    RoomsWorld w;
    w.world.Tick();
    const eng::Vec2 at = CentreOf(w.SignButton(1, "CouchParent").Owner());
    w.camera->SetOrthographic(true);
    w.world.Tick();
    Tap(w, at);
    EXPECT_EQ(w.OpenPanels(1), 0);
    EXPECT_EQ(w.ui.HitTest(at), nullptr);
}

TEST(RoomTouch, TheShippedIdleHintFindsTheCouchAndGoesOnceItIsBought) {
    eng::test::TestWorld world;
    eng::UiSystem ui{world.engine()};
    world.store().SetFloat(SettingsKeys::Money, 1000.0f);
    world.EnablePhysics();
    content::RegisterScenes(world.engine());
    world.engine().LoadSceneNow(0);
    world.Tick(3);
    eng::SceneObject* couchSpot = nullptr;
    for (std::size_t i = 0; i < world.engine().ActiveScene().RootCount() && !couchSpot; ++i)
        if (eng::SceneObject* room = world.engine().ActiveScene().Root(i).FindDescendant("Idle1"))
            couchSpot = room->FindChild("CouchParent");
    if (!couchSpot) couchSpot = world.engine().FindByName("CouchParent");
    ASSERT_NE(couchSpot, nullptr);
    eng::SceneObject* hint = couchSpot->FindChild("TutorialHints/IdleHint");
    ASSERT_NE(hint, nullptr);
    ASSERT_NE(hint->GetComponent<TutorialIdle>(), nullptr);
    EXPECT_TRUE(hint->IsActiveSelf());
    EXPECT_EQ(world.log().Count("no \"Couch\""), 0u);

    couchSpot->FindChild("Canvas/Button")->GetComponent<eng::Button>()->Click();
    world.Tick();
    world.engine().FindByName("CouchUI")->GetComponent<eng::Button>()->Click();
    world.Tick();
    EXPECT_FALSE(hint->IsActiveSelf());
    EXPECT_EQ(world.store().GetInt(SettingsKeys::IdleTutorial), 1);
}

}  // namespace
}  // namespace game::test
