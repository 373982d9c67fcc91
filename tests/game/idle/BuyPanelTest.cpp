// The purchase panels: a purchase pays the price, stores the piece, shows it and hides its
// sign and panel; too little money takes nothing; room 3's table brings out its spots; a close
// button hides its window.
#include <gtest/gtest.h>

#include "tests/game/idle/RoomsScene.h"

namespace game::test {
namespace {

TEST(BuyPanel, APanelShowsItsPriceAsAPlainNumber) {
    RoomsWorld w;
    w.SignButton(1, "LampParent").Click();
    w.world.Tick();
    eng::SceneObject& panel = w.Panel(1, "LampParent");
    const int price = panel.GetComponent<BuyPanel>()->needMoney;
    // The price is read from the component, so the test holds whatever the room charges. The text
    // must match std::to_string exactly: 1500 would show as "1500", with no separator or currency
    // sign.
    EXPECT_EQ(panel.FindChild("MoneyAmount")->GetComponent<eng::Label>()->Text(), std::to_string(price));
}

TEST(BuyPanel, BuyingWithTheBankEqualToThePricePaysAllOfItAndShowsThePiece) {
    RoomsWorld w;
    const int price = w.Panel(1, "CouchParent").GetComponent<BuyPanel>()->needMoney;
    // The lowest bank that can still buy. Together with the test that holds one unit less, it
    // fixes the check as "at least the price".
    w.SetBank(static_cast<float>(price));
    w.Buy(1, "CouchParent");
    EXPECT_EQ(w.Bank(), 0.0f);
    EXPECT_EQ(w.world.store().GetFloat(SettingsKeys::Money), 0.0f);
    // The key is "IsBought" followed by the panel's name, CouchUI, and not the spot's name,
    // CouchParent. Renaming a panel would therefore lose track of purchases already stored.
    EXPECT_EQ(w.world.store().GetInt("IsBoughtCouchUI"), 1);
    EXPECT_EQ(w.Panel(1, "CouchParent").GetComponent<BuyAreaUI>()->isBought, 1);
    EXPECT_TRUE(w.Model(1, "CouchParent").IsActiveSelf());
    EXPECT_FALSE(w.SignShown(1, "CouchParent"));
    EXPECT_FALSE(w.Panel(1, "CouchParent").IsActiveSelf());
    EXPECT_EQ(static_cast<BuyAreaUIManager&>(w.Manager(1)).currentBoughtArea, 1);
    EXPECT_EQ(w.world.log().Count("1CouchUI"), 1u);
    EXPECT_EQ(w.world.haptics().Count(eng::HapticKind::Failure), 0);
}

TEST(BuyPanel, APurchaseWithTooLittleMoneyTakesNothing) {
    RoomsWorld w;
    const int price = w.Panel(1, "TVParent").GetComponent<BuyPanel>()->needMoney;
    w.SetBank(static_cast<float>(price) - 1.0f);
    w.Buy(1, "TVParent");
    EXPECT_EQ(w.Bank(), static_cast<float>(price) - 1.0f);
    EXPECT_EQ(w.world.store().GetFloat(SettingsKeys::Money), static_cast<float>(price) - 1.0f);
    // HasKey is stricter than reading the value: a refused purchase must not even write a 0 under
    // the key.
    EXPECT_FALSE(w.world.store().HasKey("IsBoughtTVUI"));
    EXPECT_FALSE(w.Model(1, "TVParent").IsActiveSelf());
    EXPECT_TRUE(w.SignShown(1, "TVParent"));
    EXPECT_TRUE(w.Panel(1, "TVParent").IsActiveSelf()) << "the panel stays for another try";
    EXPECT_EQ(static_cast<BuyAreaUIManager&>(w.Manager(1)).currentBoughtArea, 0);
    EXPECT_EQ(w.world.haptics().Count(eng::HapticKind::Failure), 1);
    EXPECT_EQ(w.Sounded(SoundType::Refused), 1);
    EXPECT_EQ(w.Sounded(SoundType::FurniturePlaced), 0);
}

// The line names the panel once (the engine's prefix) and says what to add.
TEST(BuyPanel, APanelWithoutItsPriceLabelStopsWithOneLineThatNamesTheFix) {
    RoomsWorld w;
    // A bare panel under a parent of its own, which gives it the path Panels/TVUI. It has no
    // children, so the price label cannot be found when the component starts on the next tick.
    eng::SceneObject& panels = w.world.engine().CreateObject("Panels");
    w.world.engine().CreateObject("TVUI", &panels).AddComponent<BuyAreaUI>();
    w.world.Tick();
    EXPECT_EQ(w.world.log().Count("Panels/TVUI/BuyAreaUI: OnStart stopped: no label on \"MoneyAmount\": add a label "
                                  "child named \"MoneyAmount\""),
              1u);
    // The path in single quotes would be a second mention of the panel within the message itself.
    EXPECT_EQ(w.world.log().Count("'Panels/TVUI'"), 0u);
}

TEST(BuyPanel, BuyingTheChairsHidesBothTheirSigns) {
    RoomsWorld w(nullptr, 100000.0f);
    w.Buy(1, "ChairRightParent");
    EXPECT_TRUE(w.Model(1, "ChairRightParent").IsActiveSelf());
    // The two chairs share one panel and one stored key but have a sign each, CanvasLeft and
    // CanvasRight, so a single purchase has to hide both.
    EXPECT_FALSE(w.SignShown(1, "ChairRightParent", "CanvasLeft"));
    EXPECT_FALSE(w.SignShown(1, "ChairRightParent", "CanvasRight"));
    EXPECT_EQ(w.world.store().GetInt("IsBoughtChairRightUI"), 1);
}

TEST(BuyPanel, BuyingRoomThreesTableBringsItsThreeSpotsOutAtOnce) {
    // The store is given IdleArea 3 here, as all the purchases below are made in room 3.
    RoomsWorld w([](eng::SettingsStore& s) { s.SetInt(SettingsKeys::IdleArea, 3); }, 1000000.0f);
    w.Buy(3, "TableParent");
    EXPECT_TRUE(w.Model(3, "TableParent").IsActiveSelf());
    for (const char* top : RoomNames::TableTopSpots) EXPECT_TRUE(w.Spot(3, top).IsActiveSelf()) << top;
    w.world.Tick();
    w.Buy(3, "ComputerParent");
    EXPECT_TRUE(w.Model(3, "ComputerParent").IsActiveSelf());
    EXPECT_EQ(w.world.store().GetInt("IsBought3ComputerUI"), 1);
    // Room 3 keeps its own counter, and it stands at 2 after the table and the computer. The spots
    // that the table brought out do not count as purchases.
    EXPECT_EQ(static_cast<BuyIdle3UIManager&>(w.Manager(3)).currentBoughtIdle3Area, 2);
}

TEST(BuyPanel, ACloseButtonHidesTheWindowThatHoldsItAndNothingElse) {
    RoomsWorld w;
    w.SignButton(1, "PlantParent").Click();
    w.world.Tick();
    eng::SceneObject& panel = w.Panel(1, "PlantParent");
    eng::SceneObject* close = panel.FindChild("CloseButton");
    ASSERT_NE(close, nullptr);
    close->GetComponent<eng::Button>()->Click();
    EXPECT_FALSE(panel.IsActiveSelf());
    // This looks at the button's own flag. The hidden panel already hides the button in the
    // hierarchy, but had the button switched itself off, it would be missing when the panel opens
    // again.
    EXPECT_TRUE(close->IsActiveSelf());
    EXPECT_TRUE(panel.Parent()->IsActiveSelf());
    EXPECT_TRUE(w.SignShown(1, "PlantParent"));
    EXPECT_FALSE(w.world.store().HasKey("IsBoughtPlantUI"));
    // Closing leaves the sign and the store untouched, so the same sign must be able to open the
    // panel a second time.
    w.SignButton(1, "PlantParent").Click();   // and the spot opens it again
    EXPECT_TRUE(panel.IsActiveSelf());
}

}  // namespace
}  // namespace game::test
