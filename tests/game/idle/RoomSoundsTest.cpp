// The rooms heard: a paid piece chimes and knocks into place, a refused one buzzes, and a
// finished room plays its fanfare once before the level's own.
#include <gtest/gtest.h>

#include "engine/audio/AudioSystem.h"
#include "game/guidance/SoundType.h"
#include "tests/game/idle/RoomsScene.h"

namespace game::test {
namespace {

// The order of w and audio matters: members are built as declared, and Install needs the engine
// that w owns.
struct HeardRooms {
    explicit HeardRooms(float bank) : w(nullptr, bank), audio(eng::AudioSystem::Install(w.world.engine())) {}
    ~HeardRooms() { eng::AudioSystem::Uninstall(w.world.engine()); }
    int Count(SoundType type) const { return audio.Count(static_cast<int>(type)); }
    RoomsWorld w;
    eng::AudioSystem& audio;
};

TEST(RoomSounds, APaidPieceChimesAndKnocksAndARefusedOneBuzzes) {
    HeardRooms h(0.0f);
    const int price = h.w.Panel(1, "CouchParent").GetComponent<BuyPanel>()->needMoney;
    // SetBank changes the bank by the difference from what it holds, so this leaves it exactly one
    // short of the price.
    h.w.SetBank(static_cast<float>(price) - 1.0f);
    h.w.Buy(1, "CouchParent");
    EXPECT_EQ(h.Count(SoundType::Refused), 1);
    EXPECT_EQ(h.Count(SoundType::Purchase) + h.Count(SoundType::FurniturePlaced), 0);
    h.w.SetBank(static_cast<float>(price));
    // The refused Buy already went through the sign, so only the panel's button is clicked again,
    // now with a bank equal to the price.
    h.w.Panel(1, "CouchParent").GetComponent<eng::Button>()->Click();
    EXPECT_EQ(h.Count(SoundType::Purchase), 1);
    EXPECT_EQ(h.Count(SoundType::FurniturePlaced), 1);
    EXPECT_EQ(h.Count(SoundType::Refused), 1);
}

TEST(RoomSounds, AFinishedRoomPlaysItsFanfareOnceAndThenTheLevelIsWon) {
    HeardRooms h(1000000.0f);
    for (int pass = 0; pass < 2; ++pass)   // table-top spots come out with the table
        for (const RoomPiece& p : h.w.Manager(1).Table().pieces)
            if (h.w.Spot(1, p.spot).IsActiveInHierarchy() && !h.w.world.store().GetInt(p.key)) {
                // Rows that are hidden or already stored as bought are skipped, so the second pass
                // buys only what the first could not reach.
                h.w.Buy(1, p.spot);
                h.w.world.Tick();
            }
    const int pieces = static_cast<int>(h.w.Manager(1).Table().pieces.size());
    EXPECT_EQ(h.Count(SoundType::FurniturePlaced), pieces);
    h.w.PhysicsStep();
    EXPECT_EQ(h.Count(SoundType::RoomComplete), 1);
    EXPECT_EQ(h.Count(SoundType::LevelComplete), 0);
    // The level's own sound must be absent right after the step and present within these eight
    // seconds, while the fanfare's count stays at one.
    h.w.world.RunFor(8.0f);
    EXPECT_EQ(h.Count(SoundType::RoomComplete), 1);
    EXPECT_EQ(h.Count(SoundType::LevelComplete), 1);
    EXPECT_EQ(h.Count(SoundType::FurniturePlaced), pieces) << "the completion's reveal is the fanfare's, not new pieces";
}

}  // namespace
}  // namespace game::test
