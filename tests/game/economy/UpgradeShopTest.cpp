// The upgrade shop's purchases: what each button takes, stores and changes in the runner, the
// prices from the tables and their growth from level 10, the buttons shown, and levels and
// prices that outlive the scene or come back damaged.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "game/frame/SettingsKeys.h"
#include "tests/game/economy/ShopScene.h"

namespace game {
namespace {

class Shop : public ::testing::Test, public test::ShopWorld {
protected:
    eng::SettingsStore& store() { return world.store(); }
    int Level(int n) { return store().GetInt(SettingsKeys::ButtonLevel[n - 1]); }
    float Price(int n) { return store().GetFloat(SettingsKeys::ButtonMoney[n - 1]); }
    std::size_t ShopLines() { return world.log().Count("UpgradeSystem"); }
};

TEST_F(Shop, AFirstStartCreatesLevelOneAndTheBeginPricesQuietly) {
    Load();
    const float begin[] = {10, 15, 40, 50};
    for (int n = 1; n <= 4; ++n) {
        SCOPED_TRACE(n);
        EXPECT_EQ(Level(n), 1);
        EXPECT_EQ(Price(n), begin[n - 1]);
        EXPECT_EQ(LevelText(n), "LVL 1");
        EXPECT_EQ(PriceText(n), std::to_string(static_cast<int>(begin[n - 1])));
    }
    EXPECT_EQ(ShopLines(), 0u);
}

// One purchase of each button: the price is taken, level and next price stored and shown,
// and only that button's runner upgrade happens.
TEST_F(Shop, APurchaseTakesThePriceRaisesTheLevelAndUpgradesTheRunner) {
    struct Case {
        int button;
        float price, nextPrice;
        int notesPerWave, denominations;
        float bladeInterval;
        bool hidesKnife;
    };
    const Case cases[] = {
        {1, 10, 25, 2, 0, 10.0f, true},
        {2, 15, 35, 1, 1, 10.0f, true},
        {3, 40, 300, 1, 0, 9.5f, true},   // the automatic blade is dear (content/level/Economy)
        {4, 50, 100, 1, 0, 10.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        store().OpenInMemory();
        Load();
        SetRunMoney(100);
        KnifeObject().SetActive(true);
        ButtonOf(c.button).Click();
        EXPECT_EQ(RunMoney(), 100 - c.price);
        EXPECT_EQ(MoneyManager::Instance()->currentMoney, 100 - c.price);
        EXPECT_EQ(Level(c.button), 2);
        EXPECT_EQ(Price(c.button), c.nextPrice);
        EXPECT_EQ(LevelText(c.button), "LVL 2");
        EXPECT_EQ(PriceText(c.button), std::to_string(static_cast<int>(c.nextPrice)));
        EXPECT_EQ(store().GetInt(SettingsKeys::UpgradeMoneyCount, 1), c.notesPerWave);
        EXPECT_EQ(spawner->upgradeMoneyCount, c.notesPerWave);
        EXPECT_EQ(store().GetInt(SettingsKeys::MoneyUpgrade, 0), c.denominations);
        EXPECT_EQ(spawner->updradeCount, c.denominations);
        EXPECT_EQ(bladeAI->upgradeBlade, c.bladeInterval);
        EXPECT_EQ(KnifeObject().IsActiveSelf(), !c.hidesKnife);
        for (int other = 1; other <= 4; ++other) {
            if (other == c.button) continue;
            EXPECT_EQ(Level(other), 1) << other;
        }
    }
}

TEST_F(Shop, TheSecondUpgradeDrawsTheNextNoteAmongTheWiderChoice) {
    Load();
    SetRunMoney(1e7f);
    std::vector<std::string> seen;
    for (int i = 0; i < 8; ++i) ButtonOf(2).Click();   // all nine denominations in the draw
    EXPECT_EQ(spawner->updradeCount, 8);
    // Each purchase draws again: over many purchases at the top, more than one kind comes up.
    for (int i = 0; i < 20; ++i) {
        ButtonOf(2).Click();
        if (std::find(seen.begin(), seen.end(), spawner->moneyTag) == seen.end()) seen.push_back(spawner->moneyTag);
    }
    EXPECT_GT(seen.size(), 3u);
    EXPECT_EQ(spawner->updradeCount, 8) << "the draw stops growing at nine kinds";
    EXPECT_EQ(Level(2), 29) << "the level keeps rising";
}

TEST_F(Shop, APressWithoutEnoughMoneyBuysNothingButStillHidesTheKnife) {
    Load();
    SetRunMoney(9);
    for (int n = 1; n <= 4; ++n) {
        SCOPED_TRACE(n);
        KnifeObject().SetActive(true);
        ButtonOf(n).Click();
        EXPECT_EQ(Level(n), 1);
        EXPECT_EQ(RunMoney(), 9);
        EXPECT_EQ(KnifeObject().IsActiveSelf(), n == 4);
    }
    EXPECT_EQ(spawner->upgradeMoneyCount, 1);
    EXPECT_EQ(ShopLines(), 0u) << "a refused purchase is no failure";
}

TEST_F(Shop, ThePressChecksThePriceAgainAndMoneyEqualToThePriceBuys) {
    Load();
    SetRunMoney(10);
    world.Tick();
    EXPECT_TRUE(shop->IsAffordable(1));
    SetRunMoney(9);   // a tax note in the same frame, after the button was drawn affordable
    ButtonOf(1).Click();
    EXPECT_EQ(Level(1), 1);
    SetRunMoney(10);
    ButtonOf(1).Click();
    EXPECT_EQ(Level(1), 2);
    EXPECT_EQ(RunMoney(), 0);
}

TEST_F(Shop, ATapOnTheCardBuysThroughTheInterface) {
    Load();
    SetRunMoney(12);
    Tap(1);
    EXPECT_EQ(Level(1), 2);
    EXPECT_EQ(RunMoney(), 2);
}

// A purchase pops its card and the card settles back; a refused one leaves it still.
TEST_F(Shop, APurchasePopsItsCard) {
    Load();
    SetRunMoney(9);
    ButtonOf(1).Click();
    world.RunFor(0.04f);
    EXPECT_FLOAT_EQ(Card(1).LocalScale().x, 1.0f) << "refused: no pop";
    SetRunMoney(10);
    ButtonOf(1).Click();
    world.RunFor(0.06f);
    EXPECT_GT(Card(1).LocalScale().x, 1.05f);
    EXPECT_FLOAT_EQ(Card(2).LocalScale().x, 1.0f);
    world.RunFor(0.4f);
    EXPECT_NEAR(Card(1).LocalScale().x, 1.0f, 1e-4f);
}

// Button 1 bought from level 1 to 12: the begin price, T1 .. T8, then T8 * 100 / percent and
// the same growth on the stored, unrounded price.
TEST_F(Shop, PricesFollowTheTableUpToLevelNineThenGrowByPercent) {
    Load([](UpgradeSystemManager& s) {
        s.upgrade1BeginMoney = 5;
        int32_t* table[] = {&s.upgrade1Level1, &s.upgrade1Level2, &s.upgrade1Level3, &s.upgrade1Level4,
                            &s.upgrade1Level5, &s.upgrade1Level6, &s.upgrade1Level7, &s.upgrade1Level8,
                            &s.upgrade1Level9, &s.upgrade1Level10};
        for (int i = 0; i < 10; ++i) *table[i] = 50 * (i + 1);
        s.upgrade1Level8 = 400;
        s.percent = 80;
    });
    SetRunMoney(100000);
    const float expected[] = {5, 50, 100, 150, 200, 250, 300, 350, 400, 500, 625, 781.25f};
    for (int level = 1; level <= 12; ++level) {
        SCOPED_TRACE(level);
        EXPECT_EQ(Level(1), level);
        EXPECT_FLOAT_EQ(Price(1), expected[level - 1]);
        const float before = RunMoney();
        ButtonOf(1).Click();
        EXPECT_FLOAT_EQ(before - RunMoney(), expected[level - 1]) << "the stored price is charged";
        world.Tick();   // the per-frame refresh of the step
    }
    EXPECT_EQ(PriceText(1), "977") << "976.5625 shown rounded";
}

TEST_F(Shop, AFractionalPriceIsComparedRoundedAndChargedInFull) {
    Load();
    store().SetFloat("Button1_Money", 812.5f);
    store().SetInt("Button1_Level", 12);
    shop->ConfigureInitializedObjects();
    EXPECT_EQ(PriceText(1), "813");
    SetRunMoney(812.6f);
    ButtonOf(1).Click();
    EXPECT_EQ(Level(1), 12) << "812.6 is below the 813 shown";
    SetRunMoney(813);
    ButtonOf(1).Click();
    EXPECT_EQ(Level(1), 13);
    EXPECT_FLOAT_EQ(RunMoney(), 0.5f);
}

TEST_F(Shop, ButtonFourAddsItsStepAtEveryLevel) {
    Load();
    SetRunMoney(100000);
    for (int i = 0; i < 12; ++i) ButtonOf(4).Click();
    EXPECT_EQ(Level(4), 13);
    EXPECT_EQ(Price(4), 50.0f + 12 * 50.0f);
}

TEST_F(Shop, ThirdUpgradeHasNoLowerBound) {
    Load([](UpgradeSystemManager& s) { s.percent = 100; });
    SetRunMoney(1e6f);
    for (int i = 0; i < 22; ++i) ButtonOf(3).Click();
    EXPECT_FLOAT_EQ(bladeAI->upgradeBlade, -1.0f);
    EXPECT_FLOAT_EQ(store().GetFloat(SettingsKeys::BladeUpgrade), -1.0f);
}

// Which cards show for each count, every card hidden in the scene first; a card above the
// count keeps its scene state.
TEST_F(Shop, TheCountShowsTheFirstButtons) {
    struct Case {
        int count;
        bool shown[4];
    };
    const Case cases[] = {
        {0, {false, false, false, false}}, {1, {true, false, false, false}}, {2, {true, true, false, false}},
        {3, {true, true, true, false}},    {4, {true, true, true, true}},    {5, {false, false, false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        Load([&c](UpgradeSystemManager& s) {
            s.upgradeButtonCount = c.count;
            for (const char* name : {"Upgrade1", "Upgrade2", "Upgrade3", "Upgrade4"})
                s.Owner().FindChild(name)->SetActive(false);
        });
        for (int n = 1; n <= 4; ++n) EXPECT_EQ(Card(n).IsActiveSelf(), c.shown[n - 1]) << n;
    }
    Load([](UpgradeSystemManager& s) {
        s.upgradeButtonCount = 2;
        s.Owner().FindChild("Upgrade4")->SetActive(true);
    });
    EXPECT_TRUE(Card(4).IsActiveSelf()) << "kept as the scene has it";
    EXPECT_EQ(UpgradeSystemManager().upgradeButtonCount, 2) << "the default shows two";
}

TEST_F(Shop, LevelsAndPricesOutliveTheScene) {
    Load();
    SetRunMoney(1000);
    for (int n : {1, 1, 4}) {
        ButtonOf(n).Click();
        world.Tick();
    }
    Load();
    EXPECT_EQ(LevelText(1), "LVL 3");
    EXPECT_EQ(PriceText(1), "50");
    EXPECT_EQ(LevelText(4), "LVL 2");
    EXPECT_EQ(PriceText(4), "100");
    EXPECT_EQ(spawner->upgradeMoneyCount, 3) << "the spawner reads its upgrades back too";
    EXPECT_EQ(RunMoney(), 1000 - 10 - 25 - 50);
    EXPECT_EQ(ShopLines(), 0u);
}

// A damaged stored value starts that button again from level 1 or its begin price, says so
// in one line and leaves the other buttons alone.
TEST_F(Shop, ADamagedStoredValueStartsAgainWithOneLine) {
    struct Case {
        const char* name;
        std::function<void(eng::SettingsStore&)> damage;
        int level;
        float price;
        std::size_t lines = 1;
    };
    const Case cases[] = {
        {"price not a number", [](eng::SettingsStore& s) { s.SetFloat("Button2_Money", NAN); }, 4, 15},
        {"price endless", [](eng::SettingsStore& s) { s.SetFloat("Button2_Money", INFINITY); }, 4, 15},
        {"price negative", [](eng::SettingsStore& s) { s.SetFloat("Button2_Money", -30); }, 4, 15},
        {"price of another kind", [](eng::SettingsStore& s) { s.SetString("Button2_Money", "70"); }, 4, 15},
        {"price missing at level 4", nullptr, 4, 15},
        {"level negative", [](eng::SettingsStore& s) { s.SetInt("Button2_Level", -3); }, 1, 120},
        {"level of another kind", [](eng::SettingsStore& s) { s.SetString("Button2_Level", "4"); }, 1, 120},
        // A level stored as a float is the same number: read as it is, nothing to say.
        {"level stored as a float", [](eng::SettingsStore& s) { s.SetFloat("Button2_Level", 4.0f); }, 4, 120, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        store().OpenInMemory();
        store().SetInt("Button2_Level", 4);
        if (c.damage) store().SetFloat("Button2_Money", 120);
        store().SetInt("Button1_Level", 3);
        store().SetFloat("Button1_Money", 50);
        if (c.damage) c.damage(store());
        const std::size_t before = ShopLines();
        Load();
        EXPECT_EQ(ShopLines() - before, c.lines);
        EXPECT_EQ(Level(2), c.level);
        EXPECT_EQ(Price(2), c.price);
        EXPECT_EQ(Level(1), 3);
        EXPECT_EQ(Price(1), 50);
    }
}

TEST_F(Shop, APriceLabelThatIsNotANumberBuysNothing) {
    Load();
    SetRunMoney(100);
    shop->upgrade1MoneyText->SetText("ten");
    ButtonOf(1).Click();
    EXPECT_EQ(Level(1), 1);
    EXPECT_EQ(RunMoney(), 100);
    EXPECT_TRUE(world.log().Contains("\"ten\" is not a whole number"));
}

// A damaged store's largest level once overflowed (UBSan) at the next tap on that card.
TEST_F(Shop, TheLargestStoredLevelStaysWhereItIs) {
    Load();
    store().SetInt("Button1_Level", INT32_MAX);
    SetRunMoney(10000);
    shop->ConfigureInitializedObjects();
    ButtonOf(1).Click();
    EXPECT_EQ(Level(1), INT32_MAX);
}

TEST_F(Shop, WithoutAPercentLevelTenIsRefusedBeforeAnythingChanges) {
    Load([](UpgradeSystemManager& s) { s.percent = 0; });
    store().SetInt("Button1_Level", 9);
    SetRunMoney(10000);
    shop->ConfigureInitializedObjects();
    const float price = Price(1);
    ButtonOf(1).Click();
    EXPECT_EQ(Level(1), 9);
    EXPECT_EQ(Price(1), price);
    EXPECT_EQ(RunMoney(), 10000);
    EXPECT_EQ(world.log().Count("percent is 0"), 1u);
}

TEST_F(Shop, ASceneWithoutTheAutomaticBladeLosesNoMoneyOnButtonThree) {
    Load();
    SetRunMoney(100);
    world.engine().Destroy(bladeAI->Owner());
    world.Tick();
    shop->bladeAI = nullptr;
    Tap(3);
    EXPECT_EQ(Level(3), 1);
    EXPECT_EQ(RunMoney(), 100);
    EXPECT_EQ(world.log().Count("no BladeAI"), 1u);
}

}  // namespace
}  // namespace game
