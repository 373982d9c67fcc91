// The automatic blade's interval, its height rule and the stored upgrade; the hand's cut.
#include <gtest/gtest.h>

#include "engine/frame/Engine.h"
#include "game/frame/SettingsKeys.h"
#include "game/frame/Tags.h"
#include "game/runner/BladeAI.h"
#include "game/runner/BladeAIHand.h"
#include "game/runner/MoneySpawner.h"
#include "tests/support/TestWorld.h"

namespace game::test {
namespace {

struct AIWorld {
    explicit AIWorld(float storedInterval) {
        if (storedInterval > 0.0f) world.store().SetFloat(SettingsKeys::BladeUpgrade, storedInterval);
        world.LoadScene([this](eng::Engine& e, eng::Scene&) {
            spawner = &e.CreateObject("MoneySpawner").AddComponent<MoneySpawner>();
            spawner->SetEnabled(false);   // only its list is used here
            ai = &e.CreateObject("BladeAI").AddComponent<BladeAI>();
            note = &e.CreateObject("Note");
            hand = &e.CreateObject("Hand", note);
            hand->SetActive(false);
        });
        world.Tick();
        spawner->moneys.emplace_back(note);
    }
    eng::test::TestWorld world;
    MoneySpawner* spawner = nullptr;
    BladeAI* ai = nullptr;
    eng::SceneObject* note = nullptr;
    eng::SceneObject* hand = nullptr;
};

TEST(BladeAI, OffByDefaultAndWhileTheIntervalIsTenOrMore) {
    for (float stored : {0.0f, 10.0f, 12.0f}) {
        AIWorld w(stored);
        w.note->SetPosition(eng::Vec3(0, 5, 0));
        w.world.RunFor(25.0f);
        EXPECT_FALSE(w.hand->IsActiveSelf()) << stored;
        EXPECT_FLOAT_EQ(w.ai->time, 0.0f);
    }
}

TEST(BladeAI, ThreePurchasesActEveryEightAndAHalfSeconds) {
    AIWorld w(0.0f);
    for (int i = 0; i < 3; ++i) w.ai->BladeUpgrade();
    EXPECT_FLOAT_EQ(w.world.store().GetFloat(SettingsKeys::BladeUpgrade), 8.5f);
    EXPECT_FLOAT_EQ(w.ai->upgradeBlade, 8.5f);
    w.note->SetPosition(eng::Vec3(0, 3.0f, 0));   // exactly at the lowest height
    w.world.RunFor(8.4f);
    EXPECT_FALSE(w.hand->IsActiveSelf());
    w.world.RunFor(0.15f);
    EXPECT_TRUE(w.hand->IsActiveSelf());
    EXPECT_LT(w.ai->time, 0.1f);
}

TEST(BladeAI, WaitsForTheFirstNoteToReachThreeUnits) {
    AIWorld w(2.0f);
    w.note->SetPosition(eng::Vec3(0, 2.99f, 0));
    w.world.RunFor(3.0f);
    EXPECT_FALSE(w.hand->IsActiveSelf());
    EXPECT_GE(w.ai->time, 2.0f);   // stays past the interval and tries every frame
    w.note->SetPosition(eng::Vec3(0, 3.5f, 0));
    w.world.Tick();
    EXPECT_TRUE(w.hand->IsActiveSelf());
    EXPECT_FLOAT_EQ(w.ai->time, 0.0f);
}

TEST(BladeAI, EmptyListDoesNothing) {
    AIWorld w(1.0f);
    w.spawner->moneys.clear();
    w.world.RunFor(2.0f);
    EXPECT_GE(w.ai->time, 1.0f);
}

// The hand sweeps across its note as an object tagged "Blade" and stays shown; when its
// pooled note is handed out again it sweeps again.
TEST(BladeAIHand, SwipesAcrossTheNoteAndStaysShown) {
    eng::test::TestWorld world;
    eng::SceneObject* note = nullptr;
    eng::SceneObject* hand = nullptr;
    world.LoadScene([&](eng::Engine& e, eng::Scene&) {
        note = &e.CreateObject("Note");
        note->SetPosition(eng::Vec3(1, 4, 0));
        hand = &e.CreateObject("Hand", note);
        hand->SetTag(Tags::Blade);
        hand->AddComponent<BladeAIHand>();
        hand->SetActive(false);
    });
    world.Tick();
    for (int handOut = 0; handOut < 2; ++handOut) {
        if (handOut == 1) {   // back from the pool at another spot, the hand still shown
            note->SetActive(false);
            world.Tick();
            note->SetPosition(eng::Vec3(-2, 1, 0));
            note->SetActive(true);
        } else {
            hand->SetActive(true);
        }
        float minDistance = 100.0f;
        for (int i = 0; i < 30; ++i) {
            world.Tick();
            minDistance = std::min(minDistance, glm::length(eng::Vec2(hand->Position() - note->Position())));
        }
        EXPECT_LT(minDistance, 0.3f) << "hand-out " << handOut;
        EXPECT_TRUE(hand->IsActiveSelf()) << "hand-out " << handOut;
    }
}

// Which contacts with an object tagged "Blade" cut: the finger's blade cuts anything, a hand
// only the note it sits on.
TEST(BladeAIHand, CutsOnlyItsOwnNote) {
    eng::test::TestWorld world;
    eng::SceneObject *finger = nullptr, *note = nullptr, *neighbour = nullptr, *hand = nullptr, *plain = nullptr;
    world.LoadScene([&](eng::Engine& e, eng::Scene&) {
        finger = &e.CreateObject("Blade");
        finger->SetTag(Tags::Blade);
        note = &e.CreateObject("Note");
        neighbour = &e.CreateObject("Neighbour");
        hand = &e.CreateObject("Hand", note);
        hand->SetTag(Tags::Blade);
        hand->AddComponent<BladeAIHand>().SetEnabled(false);
        plain = &e.CreateObject("Untagged");
    });
    EXPECT_TRUE(BladeAIHand::Cuts(*finger, *note));
    EXPECT_TRUE(BladeAIHand::Cuts(*finger, *neighbour));
    EXPECT_TRUE(BladeAIHand::Cuts(*hand, *note));
    EXPECT_FALSE(BladeAIHand::Cuts(*hand, *neighbour));
    EXPECT_FALSE(BladeAIHand::Cuts(*plain, *note));
}

}  // namespace
}  // namespace game::test
