// What the shipped level tells and celebrates: the offer's amount and goal (and the money the
// bank does not take), the bar toward the goal, money flying into the bank, a placed piece's
// pop and burst, a finished room's celebration and the level-complete screen's two words.
#include <gtest/gtest.h>

#include <string>

#include "content/Content.h"
#include "content/idle/IdleCameraFollow.h"
#include "engine/render/ParticleEffect.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiSystem.h"
#include "game/economy/MoneyManager.h"
#include "game/frame/GManager.h"
#include "game/frame/LevelCompleteSummary.h"
#include "game/frame/OfferSummary.h"
#include "game/frame/UIBaseManager.h"
#include "game/idle/BuyAreaUIManager.h"
#include "game/idle/BuyPanel.h"
#include "tests/support/TestWorld.h"

namespace game {
namespace {

class LevelFeedback : public ::testing::Test {
protected:
    // Level 1 from a store past the tutorial, with bank in the bank, started by its tap.
    void Launch(float bank = 0.0f) {
        world.store().SetInt("Level", 1);
        world.store().SetInt("TutorialShowed", 2);
        world.store().SetInt("IdleTutorial", 1);
        world.store().SetFloat("Money", bank);
        world.EnablePhysics();
        content::RegisterScenes(world.engine());
        world.engine().LoadSceneNow(0);
        world.Tick(2);
        run = world.engine().FindFirstObjectOfType<GManager>();
        money = MoneyManager::Instance();
        ASSERT_TRUE(run && money);
        UIBaseManager::Instance()->tapToStartBtn->Click();
        world.Tick();
    }
    void SetRun(float value) {
        money->IncreaseCurrentMoneyAndWrite(value - money->currentMoney);
        world.Tick();
    }
    eng::SceneObject& Find(const char* path) {
        for (std::size_t i = 0; i < world.engine().ActiveScene().RootCount(); ++i) {
            eng::SceneObject& root = world.engine().ActiveScene().Root(i);
            if (eng::SceneObject* o = root.Name() == path ? &root : root.FindDescendant(path)) return *o;
        }
        ADD_FAILURE() << "no " << path;
        return world.engine().ActiveScene().Root(0);
    }
    static std::string Text(const eng::Ref<eng::Label>& label) { return label ? label->Text() : "(none)"; }
    LevelCompleteSummary& Summary() { return *Find("FullscreenSuccess").GetComponent<LevelCompleteSummary>(); }

    eng::test::TestWorld world;
    eng::UiSystem ui{world.engine()};
    GManager* run = nullptr;
    MoneyManager* money = nullptr;
};

TEST_F(LevelFeedback, TheOfferTellsWhatGoesToTheBankAndWhatDoesNot) {
    Launch();
    struct Case {
        float run;
        const char* amount;
        const char* notBanked;   // nullptr: the line is hidden
    };
    const Case cases[] = {
        {1288.0f, "+500 TO THE BANK", "THE 788 ABOVE THE GOAL IS NOT BANKED"},
        {500.0f, "+500 TO THE BANK", nullptr},
    };
    for (const Case& c : cases) {
        SetRun(c.run);
        const eng::SceneObject& offer = Find("IdleTransition");
        ASSERT_TRUE(offer.IsActiveSelf()) << c.run;
        const OfferSummary& summary = *offer.GetComponent<OfferSummary>();
        EXPECT_EQ(Text(summary.amountText), c.amount);
        EXPECT_EQ(Text(summary.goalText), "GOAL 500");
        EXPECT_EQ(summary.overText->Owner().IsActiveSelf(), c.notBanked != nullptr) << c.run;
        if (c.notBanked) {
            EXPECT_EQ(Text(summary.overText), c.notBanked);
        }
    }
    // A bomb after the offer came: the bank gets what is left, and the offer says so.
    SetRun(420.0f);
    EXPECT_EQ(Text(Find("IdleTransition").GetComponent<OfferSummary>()->amountText), "+420 TO THE BANK");
    EXPECT_FLOAT_EQ(OfferSummary::Banked(-5.0f, 500.0f), 0.0f);
}

TEST_F(LevelFeedback, TheBarFillsTowardTheGoalAndLeavesWithTheRunner) {
    Launch();
    eng::SceneObject& bar = Find("GoalProgress");
    const eng::UiImage& fill = *bar.FindChild("Fill")->GetComponent<eng::UiImage>();
    for (const float value : {0.0f, 125.0f, 250.0f, 800.0f}) {
        SetRun(value);
        EXPECT_FLOAT_EQ(fill.fillAmount, std::min(1.0f, value / 500.0f)) << value;
        EXPECT_TRUE(bar.IsActiveInHierarchy());
    }
    run->IdleTransition();
    world.Tick();
    EXPECT_FALSE(bar.IsActiveInHierarchy());
}

// Every step of the transfer and every pick-up sends an icon from where the money was to the
// bank's counter; each lands and goes.
TEST_F(LevelFeedback, MoneyFliesIntoTheBank) {
    Launch();
    SetRun(500.0f);
    run->IdleTransition();
    world.RunFor(3.0f);
    int mostInTheAir = 0;
    for (int frame = 0; frame < 30; ++frame) {
        world.Tick();
        mostInTheAir = std::max(mostInTheAir, money->IconsFlying());
    }
    EXPECT_EQ(money->money, 500.0f);
    EXPECT_EQ(mostInTheAir, 5) << "one icon for each of the five steps";
    world.RunFor(MoneyManager::FlightSeconds + 0.1f);
    EXPECT_EQ(money->IconsFlying(), 0);

    // A pick-up in the idle world, in the drawing camera's view.
    money->moneyObjectValue = 5.0f;
    money->CreateMoney(1, true, Find("Player").Position());
    EXPECT_EQ(money->IconsFlying(), 1);
    EXPECT_EQ(money->money, 505.0f);
}

// NEXT LEVEL on arrival: the plain words, no praise, what the level banks (even before the
// transfer ran) and how far the room is.
TEST_F(LevelFeedback, ALevelLeftByNextLevelSaysSoPlainly) {
    Launch();
    SetRun(500.0f);
    run->IdleTransition();
    world.Tick();
    Find("NextLevelButton").GetComponent<eng::Button>()->Click();
    world.Tick();
    LevelCompleteSummary& summary = Summary();
    ASSERT_TRUE(summary.Owner().IsActiveSelf());
    EXPECT_FALSE(summary.WonByRoom());
    EXPECT_EQ(Text(summary.title), "LEVEL COMPLETE");
    EXPECT_FALSE(summary.subtitle->Owner().IsActiveSelf());
    EXPECT_EQ(Text(summary.earnedText), "+500 TO THE BANK");
    EXPECT_EQ(Text(summary.roomText), "ROOM 1: 0/7 PIECES");
    EXPECT_FLOAT_EQ(summary.veil->color.a, summary.plainVeilAlpha);
}

// The last piece of room 1: each piece pops from 0.8 with a burst, the room celebrates in view
// (its celebration shown, the screen's veil light) and the screen praises it with the count.
TEST_F(LevelFeedback, AFurnishedRoomCelebratesInViewAndIsPraised) {
    Launch(100000.0f);
    SetRun(500.0f);
    run->IdleTransition();
    world.RunFor(4.0f);
    auto* room = world.engine().FindFirstObjectOfType<BuyAreaUIManager>();
    ASSERT_NE(room, nullptr);
    ASSERT_TRUE(room->placeBurst && room->celebration);
    for (std::size_t row = 0; row < room->Table().pieces.size(); ++row) {
        eng::SceneObject& panel = *room->Panel(row);
        panel.SetActive(true);   // as its sign opens it
        world.Tick();
        panel.GetComponent<eng::Button>()->Click();
        if (row == 0) {
            const std::size_t index = static_cast<std::size_t>(room->Table().ByPanel(panel.Name())->index);
            EXPECT_LT(room->buyableObjects[index]->LocalScale().x, 0.85f) << "the pop starts at 0.8";
            EXPECT_TRUE(room->placeBurst->IsPlaying());
        }
        world.Tick();
        if (row + 1 < room->Table().pieces.size()) {
            EXPECT_FALSE(room->celebration->IsActiveSelf());
        }
    }
    world.Tick(3);
    EXPECT_TRUE(room->celebration->IsActiveSelf()) << "the celebration begins with the last piece";
    const auto* camera = world.engine().FindFirstObjectOfType<content::IdleCameraFollow>();
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(camera->target.Get(), room->celebration.Get()) << "the camera takes in the whole room";
    EXPECT_FALSE(Summary().Owner().IsActiveSelf()) << "the room is seen before the screen comes";
    world.RunFor(7.5f);
    LevelCompleteSummary& summary = Summary();
    ASSERT_TRUE(summary.Owner().IsActiveSelf());
    EXPECT_TRUE(summary.WonByRoom());
    EXPECT_EQ(Text(summary.title), "GREAT!");
    EXPECT_TRUE(summary.subtitle->Owner().IsActiveSelf());
    EXPECT_EQ(Text(summary.subtitle), "LEVEL COMPLETE");
    EXPECT_EQ(Text(summary.earnedText), "+500 TO THE BANK");
    EXPECT_EQ(Text(summary.roomText), "ROOM 1: 7/7 PIECES");
    EXPECT_LT(summary.veil->color.a, 0.25f) << "a light veil: the room stays in view";
    EXPECT_TRUE(room->celebration->IsActiveSelf());
}

}  // namespace
}  // namespace game
