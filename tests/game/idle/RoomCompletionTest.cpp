// A finished room: in the physics step after its last purchase the next-level buttons hide and
// the next room is recorded; 2.5 s later the models hide, 1 s later they come back one every
// 0.3 s in index order, and 1 s after the last the level is won. Room 3 clears every room.
#include <gtest/gtest.h>

#include "tests/game/idle/RoomsScene.h"

namespace game::test {
namespace {

// Buys every piece of room n but the one at spot last, which is left for the test.
void BuyAllBut(RoomsWorld& w, int n, const char* last) {
    for (const RoomPiece& p : w.Manager(n).Table().pieces) {
        if (std::string_view(p.spot) == last) continue;
        if (!w.Spot(n, p.spot).IsActiveInHierarchy()) continue;   // table-top spots come with the table
        w.Buy(n, p.spot);
        w.world.Tick();
    }
    for (const RoomPiece& p : w.Manager(n).Table().pieces)
        if (std::string_view(p.spot) != last && !w.world.store().GetInt(p.key)) {
            w.Buy(n, p.spot);
            w.world.Tick();
        }
}

std::vector<bool> Shown(RoomManager& m) {
    std::vector<bool> shown;
    for (const auto& model : m.buyableObjects) shown.push_back(model->IsActiveSelf());
    return shown;
}

TEST(RoomCompletion, RoomOnesLastPieceRecordsRoomTwoRevealsTheRoomAndWinsTheLevel) {
    RoomsWorld w(nullptr, 1000000.0f);
    w.gm->nextLevelButton->SetActive(true);   // as the move into the idle world leaves it
    RoomManager& m = w.Manager(1);
    BuyAllBut(w, 1, "PlantParent");
    EXPECT_EQ(static_cast<BuyAreaUIManager&>(m).currentBoughtArea, 6);
    EXPECT_FALSE(m.fullOpen);
    EXPECT_EQ(w.world.store().GetInt(SettingsKeys::IdleArea), 1);

    w.Buy(1, "PlantParent");
    EXPECT_EQ(static_cast<BuyAreaUIManager&>(m).currentBoughtArea, 7);
    w.PhysicsStep();   // the next physics step starts the completion
    const double done = w.Now();
    EXPECT_TRUE(m.fullOpen);
    EXPECT_FALSE(m.isClose);
    EXPECT_FALSE(w.gm->nextLevelButton->IsActiveSelf());
    EXPECT_EQ(w.world.store().GetInt(SettingsKeys::IdleArea), 2);
    EXPECT_EQ(w.gm->whichIdle, 2);
    EXPECT_EQ(w.events->success, 0);
    EXPECT_EQ(w.Sounded(SoundType::RoomComplete), 1);
    EXPECT_EQ(w.Sounded(SoundType::FurniturePlaced), 7) << "one per purchase";

    w.RunUntil(done + 2.4);
    EXPECT_EQ(Shown(m), std::vector<bool>(7, true));
    w.RunUntil(done + 2.55);
    EXPECT_EQ(Shown(m), std::vector<bool>(7, false)) << "all seven hide 2.5 s on";
    w.RunUntil(done + 3.45);
    EXPECT_EQ(Shown(m), std::vector<bool>(7, false));
    // From 3.5 s one comes back every 0.3 s, in index order.
    for (int k = 0; k < 7; ++k) {
        w.RunUntil(done + 3.5 + 0.3 * k + 0.05);
        std::vector<bool> expected(7, false);
        for (int i = 0; i <= k; ++i) expected[static_cast<std::size_t>(i)] = true;
        EXPECT_EQ(Shown(m), expected) << "after reveal " << k;
    }
    EXPECT_EQ(w.events->success, 0);
    // The last shows at 5.3 s; the success screen 1.3 s later, at 6.6 s.
    w.RunUntil(done + 6.5);
    EXPECT_EQ(w.events->success, 0);
    w.RunUntil(done + 6.7);
    EXPECT_EQ(w.events->success, 1);
    EXPECT_TRUE(UIBaseManager::Instance()->successPanel->IsActiveSelf());
    EXPECT_EQ(w.world.haptics().Count(eng::HapticKind::Success), 1);

    w.world.RunFor(3.0f);
    EXPECT_EQ(w.events->success, 1) << "one completion per load";
    EXPECT_EQ(w.Sounded(SoundType::RoomComplete), 1);
    EXPECT_EQ(w.Sounded(SoundType::FurniturePlaced), 7) << "the reveal is the fanfare's";
    EXPECT_EQ(w.world.store().GetInt(SettingsKeys::IdleArea), 2);
}

TEST(RoomCompletion, RoomTwoRecordsRoomThree) {
    RoomsWorld w([](eng::SettingsStore& s) { s.SetInt(SettingsKeys::IdleArea, 2); }, 1000000.0f);
    BuyAllBut(w, 2, "");
    w.PhysicsStep();
    EXPECT_EQ(w.world.store().GetInt(SettingsKeys::IdleArea), 3);
    w.world.RunFor(7.0f);
    EXPECT_EQ(w.events->success, 1);
}

TEST(RoomCompletion, RoomThreeClearsEveryRoomAndTheNextLoadShowsRoomOneEmpty) {
    RoomsWorld w(
        [](eng::SettingsStore& s) {
            s.SetInt(SettingsKeys::IdleArea, 3);
            s.SetInt("IsBoughtCouchUI", 1);
            s.SetInt("IsBought2BedUI", 1);
        },
        10000000.0f);
    RoomManager& m = w.Manager(3);
    BuyAllBut(w, 3, "PlantParent");
    EXPECT_EQ(static_cast<BuyIdle3UIManager&>(m).currentBoughtIdle3Area, 8);
    w.Buy(3, "PlantParent");
    w.PhysicsStep();
    eng::SettingsStore& s = w.world.store();
    for (const RoomTable* t : {&Room1Table, &Room2Table, &Room3Table})
        for (const RoomPiece& p : t->pieces) EXPECT_EQ(s.GetInt(p.key, -1), 0) << p.key;
    EXPECT_EQ(s.GetInt(SettingsKeys::IdleArea, -1), 0);
    EXPECT_EQ(w.gm->whichIdle, 0);
    EXPECT_EQ(static_cast<BuyIdle3UIManager&>(m).currentBoughtIdle3Area, 0);
    EXPECT_EQ(static_cast<BuyAreaUIManager&>(w.Manager(1)).currentBoughtArea, 0);
    EXPECT_TRUE(m.fullOpen);
    w.world.RunFor(7.3f);
    EXPECT_EQ(w.events->success, 1) << "the counter back at 0 does not stop the reveal";
    EXPECT_EQ(Shown(m), std::vector<bool>(9, true)) << "the furniture stays on screen";

    w.Reload();
    EXPECT_EQ(s.GetInt(SettingsKeys::IdleArea), 1);
    EXPECT_TRUE(w.Room(1).IsActiveSelf());
    EXPECT_FALSE(w.Room(3).IsActiveSelf());
    for (const RoomPiece& p : Room1Table.pieces) EXPECT_FALSE(w.Model(1, p.spot).IsActiveSelf()) << p.spot;
    EXPECT_TRUE(w.SignShown(1, "CouchParent"));
    EXPECT_EQ(static_cast<BuyAreaUIManager&>(w.Manager(1)).currentBoughtArea, 0);
}

// Room 3's completion records the next room before it clears the rooms (the autoplay's kill
// test checks the order of the writes); a start that finds the rooms begun again with pieces
// still bought, as a process killed in between leaves them, clears them: room 1 starts empty,
// its pieces for sale again rather than given back.
TEST(RoomCompletion, AStartAfterAKillInRoomThreesClearingFinishesIt) {
    RoomsWorld w([](eng::SettingsStore& s) { s.SetInt(SettingsKeys::IdleArea, 3); }, 10000000.0f);
    BuyAllBut(w, 3, "PlantParent");
    w.Buy(3, "PlantParent");
    w.PhysicsStep();
    eng::SettingsStore& s = w.world.store();
    EXPECT_EQ(s.GetInt(SettingsKeys::IdleArea, -1), 0);

    // The store as a kill after "IdleArea" 0 but before the clearing leaves it.
    s.SetInt("IsBoughtCouchUI", 1);
    s.SetInt("IsBought2BedUI", 1);
    s.SetInt("IsBought3TableUI", 1);
    w.Reload();
    EXPECT_EQ(s.GetInt(SettingsKeys::IdleArea), 1);
    for (const RoomTable* t : {&Room1Table, &Room2Table, &Room3Table})
        for (const RoomPiece& p : t->pieces) EXPECT_EQ(s.GetInt(p.key, -1), 0) << p.key;
    EXPECT_TRUE(w.Room(1).IsActiveSelf());
    EXPECT_TRUE(w.SignShown(1, "CouchParent")) << "the couch is for sale again, not given back";
    EXPECT_EQ(static_cast<BuyAreaUIManager&>(w.Manager(1)).currentBoughtArea, 0);
}

}  // namespace
}  // namespace game::test
