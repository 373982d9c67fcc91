// The buy spots: a tap opens exactly its piece's panel, tinted by whether the bank covers the
// price; a load shows and counts what was bought before; room 3's table brings out its spots.
#include <gtest/gtest.h>

#include "tests/game/idle/RoomsScene.h"

namespace game::test {
namespace {

// Neither lookup is checked, so the child must exist and carry a UiImage. The colour is returned
// as a copy, a snapshot of the moment of the call.
eng::Color ImageColor(eng::SceneObject& panel, const char* child) {
    return panel.FindChild(child)->GetComponent<eng::UiImage>()->color;
}

// Opening a panel closes the one already open, so at most one shows at a time. A second tap on the
// same spot is not a toggle: the panel stays open.
TEST(BuySpot, TappingASpotWhileAnotherPanelIsOpenLeavesOnlyTheNewOne) {
    RoomsWorld w;
    w.SignButton(1, "CouchParent").Click();
    EXPECT_TRUE(w.Panel(1, "CouchParent").IsActiveSelf());
    EXPECT_EQ(w.OpenPanels(1), 1);
    w.SignButton(1, "CarpetParent").Click();
    EXPECT_TRUE(w.Panel(1, "CarpetParent").IsActiveSelf());
    EXPECT_FALSE(w.Panel(1, "CouchParent").IsActiveSelf());
    EXPECT_EQ(w.OpenPanels(1), 1);
    w.SignButton(1, "CarpetParent").Click();   // the same spot again keeps its panel
    EXPECT_EQ(w.OpenPanels(1), 1);
    EXPECT_TRUE(w.Panel(1, "CarpetParent").IsActiveSelf());
}

TEST(BuySpot, APanelOpensOpaqueWhenTheBankCoversItsPriceAndAtSixTenthsWhenNot) {
    struct Case {
        float bank;
        float alpha;
    };
    // With the price set to 100, the banks 99 and 100 sit on either side of the limit: 99 gives
    // 0.6 and 100 gives 1, so an equal bank counts as covering it.
    for (const Case c : {Case{99.0f, 0.6f}, Case{100.0f, 1.0f}, Case{5000.0f, 1.0f}, Case{0.0f, 0.6f}}) {
        RoomsWorld w(nullptr, c.bank);
        eng::SceneObject& panel = w.Panel(2, "BedParent");
        // The price is fixed here so that the cases do not depend on the one set up in the scene.
        panel.GetComponent<BuyPanel>()->needMoney = 100;
        // The stored room and the manager's whichIdle are set to the same number before
        // SetIdleArea switches rooms. The spots of room 2 then need the tick below to start before
        // their buttons are clicked.
        w.world.store().SetInt(SettingsKeys::IdleArea, 2);
        w.gm->whichIdle = 2;
        w.gm->SetIdleArea();
        w.world.Tick();   // room 2's spots start
        w.SignButton(2, "BedParent").Click();
        EXPECT_EQ(ImageColor(panel, "BG").a, c.alpha) << "bank " << c.bank;
        EXPECT_EQ(ImageColor(panel, "Picturepng").a, c.alpha);
        // The price background keeps its green, 32 and 219 of 255 with no blue, and takes just its
        // alpha from the bank.
        const eng::Color green = ImageColor(panel, "MoneyBg");
        EXPECT_FLOAT_EQ(green.r, 32.0f / 255.0f);
        EXPECT_FLOAT_EQ(green.g, 219.0f / 255.0f);
        EXPECT_EQ(green.b, 0.0f);
        EXPECT_EQ(green.a, c.alpha);
        EXPECT_EQ(ImageColor(panel, "BG").r, 1.0f);

        // The tint is the one of the moment the panel opened.
        w.SetBank(c.bank >= 100.0f ? 0.0f : 1000.0f);
        // The bank has now crossed to the other side of the price, 100 to 0 or 99 to 1000. Three
        // ticks would let a tint that follows the bank show itself.
        w.world.Tick(3);
        EXPECT_EQ(ImageColor(panel, "BG").a, c.alpha) << "bank " << c.bank;
    }
}

TEST(BuySpot, BothButtonsOfTheChairsSpotOpenTheChairsPanel) {
    for (const char* sign : {"CanvasLeft", "CanvasRight"}) {
        RoomsWorld w;
        // Another panel is opened first, so each of the two chair buttons must also close it.
        w.SignButton(1, "TVParent").Click();
        w.SignButton(1, "ChairRightParent", sign).Click();
        EXPECT_TRUE(w.Panel(1, "ChairRightParent").IsActiveSelf()) << sign;
        EXPECT_EQ(w.Panel(1, "ChairRightParent").Name(), "ChairRightUI");
        EXPECT_EQ(w.OpenPanels(1), 1) << sign;
    }
}

TEST(BuySpot, ALoadShowsTheModelsOfPiecesBoughtBeforeHidesTheirSignsAndCountsThem) {
    RoomsWorld w([](eng::SettingsStore& s) {
        s.SetInt(SettingsKeys::IdleArea, 2);
        s.SetInt("IsBought2BedUI", 1);
        s.SetInt("IsBought2TableUI", 1);
        s.SetInt("IsBought2CarpetUI", 1);
        // A stored 0 counts as not bought, the same as a missing key, so the lamp is expected
        // among the unbought spots below.
        s.SetInt("IsBought2LampUI", 0);
        s.SetInt("IsBoughtCouchUI", 1);   // room 1 is not shown: its spots never start
    });
    w.world.Tick();
    EXPECT_TRUE(w.Room(2).IsActiveSelf());
    EXPECT_FALSE(w.Room(1).IsActiveSelf());
    for (const char* spot : {"BedParent", "TableParent", "CarpetParent"}) {
        EXPECT_TRUE(w.Model(2, spot).IsActiveSelf()) << spot;
        EXPECT_FALSE(w.SignShown(2, spot)) << spot;
    }
    for (const char* spot : {"CourtainParent", "LampParent", "PlantParent", "PictureParent"}) {
        EXPECT_FALSE(w.Model(2, spot).IsActiveSelf()) << spot;
        EXPECT_TRUE(w.SignShown(2, spot)) << spot;
    }
    // Bed, table and carpet make 3; the lamp's 0 adds nothing.
    EXPECT_EQ(static_cast<BuyIdle2UIManager&>(w.Manager(2)).currentBoughtIdle2Area, 3);
    // The couch is stored as bought, but counting happens when a spot starts, and room 1 is not
    // shown.
    EXPECT_EQ(static_cast<BuyAreaUIManager&>(w.Manager(1)).currentBoughtArea, 0);

    // A bought piece's spot is still wired: its hidden sign's button opens its panel.
    w.SignButton(2, "BedParent").Click();
    EXPECT_TRUE(w.Panel(2, "BedParent").IsActiveSelf());
}

TEST(BuySpot, ALoadOfRoomThreeWithTheTableBoughtBringsItsSpotsOutThreeSecondsLater) {
    RoomsWorld w([](eng::SettingsStore& s) {
        s.SetInt(SettingsKeys::IdleArea, 3);
        s.SetInt("IsBought3TableUI", 1);
        s.SetInt("IsBought3LampUI", 1);
    });
    // Taken straight after the load, as the zero point for the 3 s delay.
    const double loaded = w.Now();
    EXPECT_TRUE(w.Model(3, "TableParent").IsActiveSelf()) << "the table shows at once";
    EXPECT_FALSE(w.SignShown(3, "TableParent"));
    auto& m = static_cast<BuyIdle3UIManager&>(w.Manager(3));
    // The lamp is stored as bought too, but its spot is still hidden and has not started, so the
    // table alone is counted. The count reaches 2 once the lamp's spot starts.
    EXPECT_EQ(m.currentBoughtIdle3Area, 1);

    // The checks at 2.9 s and 3.1 s close in on the 3 s delay from both sides.
    w.RunUntil(loaded + 2.9);
    for (const char* top : RoomNames::TableTopSpots) EXPECT_FALSE(w.Spot(3, top).IsActiveSelf()) << top;
    w.RunUntil(loaded + 3.1);
    for (const char* top : RoomNames::TableTopSpots) EXPECT_TRUE(w.Spot(3, top).IsActiveSelf()) << top;
    w.world.Tick();   // the shown spots start, each with its own state
    EXPECT_TRUE(w.Model(3, "LampParent").IsActiveSelf());
    EXPECT_FALSE(w.SignShown(3, "LampParent"));
    EXPECT_FALSE(w.Model(3, "ComputerParent").IsActiveSelf());
    EXPECT_TRUE(w.SignShown(3, "ComputerParent"));
    EXPECT_EQ(m.currentBoughtIdle3Area, 2);
}

// The lamp's stored purchase does not bring its spot out; that depends on the table. The run of 4
// s goes past the 3 s delay, and the count stays 0 because the lamp's spot has not started.
TEST(BuySpot, WithoutTheTableRoomThreesTableTopSpotsStayHidden) {
    RoomsWorld w([](eng::SettingsStore& s) {
        s.SetInt(SettingsKeys::IdleArea, 3);
        s.SetInt("IsBought3LampUI", 1);
    });
    w.world.RunFor(4.0f);
    for (const char* top : RoomNames::TableTopSpots) EXPECT_FALSE(w.Spot(3, top).IsActiveSelf()) << top;
    EXPECT_EQ(static_cast<BuyIdle3UIManager&>(w.Manager(3)).currentBoughtIdle3Area, 0);
}

}  // namespace
}  // namespace game::test
