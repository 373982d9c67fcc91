// The hazards' one-time hint: the first tax note and the first bomb a player meets say what
// they cost, once for good, kept in "HazardHintsSeen" beside the game's other keys.
#include <gtest/gtest.h>

#include "engine/ui/Label.h"
#include "game/frame/SettingsKeys.h"
#include "tests/game/runner/HazardScene.h"

namespace game::test {
namespace {

struct HintWorld : HazardWorld {
    HintWorld() : HazardWorld(HazardSetup{.hint = true}) {}
    bool Up() const { return hint->IsShowing(); }
    bool RowUp(const eng::Ref<eng::SceneObject>& row) const { return Up() && row->IsActiveSelf(); }
    std::string Cost(const eng::Ref<eng::SceneObject>& row) const {
        return row->FindChild("Cost")->GetComponent<eng::Label>()->Text();
    }
    int Seen() { return world.store().GetInt(SettingsKeys::HazardHintsSeen, 0); }
};

TEST(HazardHint, TheFirstOfEachKindSaysWhatItCostsOnceForGood) {
    HintWorld w;
    EXPECT_FALSE(w.Up());
    EXPECT_EQ(w.Cost(w.hint->taxRow), "-200");
    EXPECT_EQ(w.Cost(w.hint->bombRow), "-30%");

    w.MakeTax(eng::Vec3(0.0f, -5.0f, 0.0f));
    EXPECT_TRUE(w.RowUp(w.hint->taxRow));
    EXPECT_FALSE(w.RowUp(w.hint->bombRow));
    EXPECT_EQ(w.Seen(), static_cast<int>(HazardKind::Tax));
    w.world.RunFor(HazardHint::ShowSeconds + 0.1f);
    EXPECT_FALSE(w.Up()) << "it goes after its time";

    w.MakeTax(eng::Vec3(3.0f, -5.0f, 0.0f));
    EXPECT_FALSE(w.Up()) << "a second tax note says nothing";

    w.MakeBomb(eng::Vec3(-3.0f, -5.0f, 0.0f));
    EXPECT_TRUE(w.RowUp(w.hint->bombRow));
    EXPECT_FALSE(w.RowUp(w.hint->taxRow));
    EXPECT_EQ(w.Seen(), 3);
    w.world.RunFor(HazardHint::ShowSeconds + 0.1f);
    w.MakeBomb(eng::Vec3(-6.0f, -5.0f, 0.0f));
    EXPECT_FALSE(w.Up());
}

// A tax note and a bomb in the same wave: both rows, one above the other, for the later one's
// full time.
TEST(HazardHint, BothMetTogetherShowBothRowsStacked) {
    HintWorld w;
    w.MakeTax(eng::Vec3(0.0f, -5.0f, 0.0f));
    w.world.RunFor(1.0f);
    w.MakeBomb(eng::Vec3(3.0f, -5.0f, 0.0f));
    ASSERT_TRUE(w.RowUp(w.hint->taxRow));
    ASSERT_TRUE(w.RowUp(w.hint->bombRow));
    EXPECT_GT(w.hint->taxRow->LocalPosition().y, w.hint->bombRow->LocalPosition().y);
    w.world.RunFor(HazardHint::ShowSeconds - 0.5f);
    EXPECT_TRUE(w.Up()) << "the bomb's row keeps its own full time";
    w.world.RunFor(0.7f);
    EXPECT_FALSE(w.Up());
}

// What was seen before (a relaunch, or another level) stays seen and keeps its bits; a scene
// without the hint shows nothing and so stores nothing.
TEST(HazardHint, WhatWasSeenStaysSeenAndASceneWithoutTheHintStoresNothing) {
    {
        HintWorld w;
        w.world.store().SetInt(SettingsKeys::HazardHintsSeen, static_cast<int>(HazardKind::Bomb));
        w.MakeBomb();
        EXPECT_FALSE(w.Up());
        w.MakeTax(eng::Vec3(3.0f, 0.0f, 0.0f));
        EXPECT_TRUE(w.RowUp(w.hint->taxRow));
        EXPECT_EQ(w.Seen(), 3) << "the bomb's bit is kept";
    }
    HazardWorld bare;
    bare.MakeTax();
    bare.MakeBomb(eng::Vec3(3.0f, 0.0f, 0.0f));
    EXPECT_FALSE(bare.world.store().HasKey(SettingsKeys::HazardHintsSeen));
}

}  // namespace
}  // namespace game::test
