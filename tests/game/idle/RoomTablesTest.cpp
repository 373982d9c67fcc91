// The room tables and the rooms the content builds from them: every key is the room's prefix
// and the panel's name, each panel once; every row has its spot with
// a hidden model and a sign, its panel under the manager's field, and its model at its index.
#include <algorithm>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "tests/game/idle/RoomsScene.h"

namespace game::test {
namespace {

// Checks the static tables alone, with no world loaded. The expected room number comes from the
// table's place in RoomTables: entry 0 must say room 1, entry 2 room 3.
TEST(RoomTables, KeysArePrefixAndPanelAndEachPanelStandsOnce) {
    for (int r = 0; r < 3; ++r) {
        const RoomTable& t = *RoomTables[static_cast<std::size_t>(r)];
        EXPECT_EQ(t.room, r + 1);
        std::set<std::string> panels;
        std::vector<int> indices;
        for (const RoomPiece& p : t.pieces) {
            EXPECT_EQ(std::string(p.key), std::string(t.prefix) + p.panel) << p.spot;
            panels.insert(p.panel);
            indices.push_back(p.index);
        }
        // The set drops repeated names, so a panel listed twice leaves it smaller than the row
        // count.
        EXPECT_EQ(panels.size(), t.pieces.size()) << "room " << t.room;
        // Once sorted, the indices must read 0, 1, 2 and so on, whatever order the rows are in.
        // Indices 0, 1, 1, 3 fail at i = 2, where 1 stands instead of 2, so both gaps and repeats
        // are caught.
        std::sort(indices.begin(), indices.end());
        for (std::size_t i = 0; i < indices.size(); ++i) EXPECT_EQ(indices[i], static_cast<int>(i)) << "room " << t.room;
    }
    // The checks above pass for a table of any length, so a dropped row shows only here. Adding or
    // removing a piece means changing its room's count.
    EXPECT_EQ(Room1Table.pieces.size(), 7u);
    EXPECT_EQ(Room2Table.pieces.size(), 7u);
    EXPECT_EQ(Room3Table.pieces.size(), 9u);
}

TEST(RoomTables, TheContentBuildsEveryRowOfEveryRoom) {
    RoomsWorld w;
    for (int n = 1; n <= 3; ++n) {
        RoomManager& m = w.Manager(n);
        const RoomTable& t = m.Table();
        // Stops the test on a mismatch, because the loop below subscripts buyableObjects with the
        // table's own indices.
        ASSERT_EQ(m.buyableObjects.size(), t.pieces.size());
        for (std::size_t row = 0; row < t.pieces.size(); ++row) {
            const RoomPiece& p = t.pieces[row];
            eng::SceneObject* spot = w.Room(n).FindDescendant(p.spot);
            ASSERT_NE(spot, nullptr) << p.spot;
            eng::SceneObject* model = spot->FindChild(p.model);
            ASSERT_NE(model, nullptr) << p.spot;
            EXPECT_FALSE(model->IsActiveSelf()) << p.spot;
            // Two numberings meet here: models are stored by the piece's index, while Panel takes
            // the row. They differ wherever a table lists its pieces out of index order.
            EXPECT_EQ(m.buyableObjects[static_cast<std::size_t>(p.index)].Get(), model) << p.spot;
            ASSERT_TRUE(m.Panel(row)) << p.panel;
            EXPECT_EQ(m.Panel(row)->Name(), p.panel);
            EXPECT_FALSE(m.Panel(row)->IsActiveSelf()) << p.panel;
            EXPECT_GT(m.Panel(row)->GetComponent<BuyPanel>()->needMoney, 0) << p.panel;
            const bool two = p.twoButtons;
            EXPECT_NE(spot->FindChild(two ? "CanvasLeft/Button" : "Canvas/Button"), nullptr) << p.spot;
            if (two) {
                EXPECT_NE(spot->FindChild("CanvasRight/Button"), nullptr);
            }
        }
    }
    // The manager's named fields hold the panels of those names.
    auto& m1 = static_cast<BuyAreaUIManager&>(w.Manager(1));
    EXPECT_EQ(m1.tvUI->Name(), "TVUI");
    EXPECT_EQ(m1.windowsAndPictureUI->Name(), "WindowsAndPictureUI");
    EXPECT_EQ(m1.chairRightUI->Name(), "ChairRightUI");
    // Manager(3) finds its object as a BuyIdle3UIManager, so the downcast matches the real type;
    // another room number would break that.
    auto& m3 = static_cast<BuyIdle3UIManager&>(w.Manager(3));
    EXPECT_EQ(m3.carpterUI->Name(), "CarpterUI");
    EXPECT_EQ(m3.plantUI->Name(), "PlantUI");
    // Room 3's table-top spots stand under the table's spot, hidden.
    for (const char* top : RoomNames::TableTopSpots) {
        // Searched from the table's spot, not from the room, so a spot hung elsewhere in the room
        // fails.
        eng::SceneObject* spot = w.Spot(3, "TableParent").FindChild(top);
        ASSERT_NE(spot, nullptr) << top;
        EXPECT_FALSE(spot->IsActiveSelf()) << top;
    }
}

TEST(RoomTables, PricesRiseFromRoomToRoomAndTheFirstPiecesFitLevelOnesBank) {
    RoomsWorld w;
    int totals[3] = {0, 0, 0};
    // Starts far above the prices expected, so the first price read replaces it.
    int cheapest[3] = {1 << 30, 1 << 30, 1 << 30};
    for (int n = 1; n <= 3; ++n)
        for (std::size_t row = 0; row < w.Manager(n).Table().pieces.size(); ++row) {
            const int price = w.Manager(n).Panel(row)->GetComponent<BuyPanel>()->needMoney;
            totals[n - 1] += price;
            cheapest[n - 1] = std::min(cheapest[n - 1], price);
        }
    EXPECT_LE(cheapest[0], 500) << "level 1 banks 500: something must be in reach";
    EXPECT_GT(totals[0], 5500) << "room 1 takes more than levels 1 and 2";
    // Compares whole-room sums, so a single piece in room 2 may still cost less than one in room
    // 1.
    EXPECT_LT(totals[0], totals[1]);
    EXPECT_LT(totals[1], totals[2]);
}

}  // namespace
}  // namespace game::test
