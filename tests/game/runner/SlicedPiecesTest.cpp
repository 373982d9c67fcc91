// The cut pieces: collider timing, widening, the pile bound of 90 and the second cut.
#include <gtest/gtest.h>

#include "content/runner/MoneyTemplates.h"
#include "engine/frame/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleEffect.h"
#include "game/economy/MoneyManager.h"
#include "game/frame/GManager.h"
#include "game/frame/Tags.h"
#include "game/runner/MoneySpawner.h"
#include "game/runner/ObjectPooler.h"
#include "game/runner/PileBorder.h"
#include "game/runner/SlicedMoney.h"
#include "game/runner/SlicedTwo.h"
#include "tests/support/TestWorld.h"

namespace game::test {
namespace {

struct PileWorld {
    explicit PileWorld(int twoCopies = 4) {
        world.LoadScene([this, twoCopies](eng::Engine& e, eng::Scene&) {
            money = &e.CreateObject("MoneyBar").AddComponent<MoneyManager>();
            gManager = &e.CreateObject("GManager").AddComponent<GManager>();
            gManager->SetEnabled(false);   // only its pile is used here
            e.CreateObject("MoneySpawner").AddComponent<MoneySpawner>().SetEnabled(false);
            auto& pooler = e.CreateObject("ObjectPooler").AddComponent<ObjectPooler>();
            const content::MoneyTemplates notes = content::BuildMoneyTemplates(e);
            pooler.pools.push_back(Pool{"SlicedMoneyTwo", notes.slicedTwo, twoCopies});
            this->pooler = &pooler;
            twoTemplate = notes.slicedTwo;
            // A first cut's piece on its own: the right half of the level's cut note.
            piece = notes.sliced->FindChild("RightBanknote/Banknote");
            blade = &e.CreateObject("Blade");
            blade->SetTag(Tags::Blade);
        });
        world.Tick();
    }
    eng::SceneObject& NewPiece(const char* tag = Tags::FiftyDollar) {
        eng::SceneObject& p = world.engine().Instantiate(*piece);
        p.SetTag(tag);
        return p;
    }
    void Cut(eng::SceneObject& p) {
        world.engine().SendTrigger(eng::Engine::TriggerPhase::Enter, p, eng::TriggerContact{*blade, nullptr, nullptr});
    }
    static eng::BoxCollider& Box(eng::SceneObject& p) { return *p.GetComponent<eng::BoxCollider>(); }

    eng::test::TestWorld world;
    MoneyManager* money = nullptr;
    GManager* gManager = nullptr;
    eng::SceneObject* piece = nullptr;
    eng::SceneObject* twoTemplate = nullptr;
    ObjectPooler* pooler = nullptr;
    eng::SceneObject* blade = nullptr;
};

TEST(SlicedMoney, OpensAsATriggerThenTurnsSolidAndWidens) {
    PileWorld w;
    eng::SceneObject& p = w.NewPiece();
    w.world.Tick();
    EXPECT_FALSE(PileWorld::Box(p).IsEnabled());
    w.world.RunFor(0.27f);
    EXPECT_TRUE(PileWorld::Box(p).IsEnabled());
    EXPECT_TRUE(PileWorld::Box(p).IsTrigger());
    w.world.RunFor(0.35f);
    EXPECT_FLOAT_EQ(p.LocalScale().x, 20.0f);
    w.world.RunFor(0.4f);
    EXPECT_FALSE(PileWorld::Box(p).IsTrigger());
    EXPECT_EQ(w.gManager->slicedMoneyList.size(), 1u);
}

TEST(SlicedMoney, TheNinetiethPieceAndLaterDropOutThreeSecondsAfterTheyStart) {
    PileWorld w;
    std::vector<eng::SceneObject*> pieces;
    for (int i = 0; i < 92; ++i) pieces.push_back(&w.NewPiece());
    w.world.Tick();
    ASSERT_EQ(w.gManager->slicedMoneyList.size(), 92u);
    w.world.RunFor(2.9f);
    EXPECT_FALSE(PileWorld::Box(*pieces[89]).IsTrigger());
    w.world.RunFor(0.2f);
    for (int i = 0; i < 92; ++i) EXPECT_EQ(PileWorld::Box(*pieces[i]).IsTrigger(), i >= 89) << "entry " << i + 1;
}

// A list filled to its room by a long run of cuts between bombs forgets only empty entries past
// the first KeptEntries: it keeps its storage, the rest of it in order, and a new piece still
// drops out.
TEST(SlicedPieces, AFullPileListMakesRoomFromItsLongGoneEntries) {
    PileWorld w;
    auto& list = w.gManager->slicedMoneyList;
    eng::SceneObject& kept = w.NewPiece();
    w.world.Tick();
    ASSERT_EQ(list.size(), 1u);
    eng::SceneObject& late = w.world.Spawn("StillFalling");
    while (list.size() < list.capacity()) list.emplace_back(list.size() == 300 ? &late : nullptr);
    const std::size_t room = list.capacity();

    eng::SceneObject& piece = w.NewPiece();
    w.world.Tick();
    EXPECT_EQ(list.capacity(), room) << "no new storage";
    ASSERT_EQ(list.size(), PileBorder::KeptEntries + 2);
    EXPECT_EQ(list[0].Get(), &kept);
    for (std::size_t i = 1; i < PileBorder::KeptEntries; ++i) EXPECT_FALSE(list[i]) << "kept as it was: " << i;
    EXPECT_EQ(list[PileBorder::KeptEntries].Get(), &late);
    EXPECT_EQ(list.back().Get(), &piece);
    w.world.RunFor(3.1f);
    EXPECT_TRUE(PileWorld::Box(piece).IsTrigger()) << "past the bound: it drops out";
}

TEST(SlicedPieces, APieceBelowThePlayAreaIsTakenOutOfPlayAndItsEntryStillCounts) {
    PileWorld w;
    eng::SceneObject& resting = w.NewPiece();
    eng::SceneObject& falling = w.NewPiece();
    eng::SceneObject& two = w.world.engine().Instantiate(*w.twoTemplate);
    w.world.Tick();
    ASSERT_EQ(w.gManager->slicedMoneyList.size(), 4u);
    resting.SetPosition(eng::Vec3(0.0f, -5.0f, 0.0f));   // on a table low in the view
    falling.SetPosition(eng::Vec3(0.0f, -60.0f, 0.0f));
    two.FindChild("LeftBanknote/Banknote")->SetPosition(eng::Vec3(3.0f, -41.0f, 0.0f));
    w.world.RunFor(0.6f);
    EXPECT_FALSE(w.gManager->slicedMoneyList[1]) << "the fallen first-cut piece reads as gone";
    EXPECT_FALSE(falling.IsActiveSelf());
    EXPECT_TRUE(w.gManager->slicedMoneyList[0]);
    EXPECT_FALSE(two.FindChild("LeftBanknote/Banknote")->IsActiveSelf()) << "the fallen second-cut piece";
    EXPECT_TRUE(two.FindChild("RightBanknote/Banknote")->IsActiveSelf());
    // The entries of pieces gone stay, so the next piece is the fifth toward the bound.
    w.NewPiece();
    w.world.Tick();
    EXPECT_EQ(w.gManager->slicedMoneyList.size(), 5u);
    w.world.RunFor(30.0f);
    EXPECT_TRUE(w.gManager->slicedMoneyList[0]) << "a piece in the pile stays for good";
}

// A used cut note whose pieces have both left play comes back whole when the ring reaches it
// again: the same copy, its pieces shown at their places and joining the pile anew, and its
// effect set off again.
TEST(SlicedPieces, AUsedNoteWhosePiecesAreGoneIsRestoredAndServesAgain) {
    PileWorld w(/*twoCopies=*/1);
    eng::SceneObject* note = w.pooler->poolDictionary.find("SlicedMoneyTwo")->second.At(0);
    eng::SceneObject* effect = note->FindChild("MoneyCut");
    eng::SceneObject* right = note->FindChild("RightBanknote/Banknote");
    eng::SceneObject* left = note->FindChild("LeftBanknote/Banknote");
    const eng::Vec3 rightAt = right->LocalPosition();
    w.pooler->SpawnSlicedMoneyTwo(nullptr, eng::IdentityQuat(), "SlicedMoneyTwo", eng::Vec3(1.0f, 2.0f, 0.0f), eng::Vec3(0.0f));
    w.world.RunFor(0.5f);
    ASSERT_EQ(w.gManager->slicedMoneyList.size(), 2u);
    right->SetPosition(eng::Vec3(0.0f, -80.0f, 0.0f));
    left->SetPosition(eng::Vec3(0.0f, -80.0f, 0.0f));
    w.world.RunFor(0.6f);
    ASSERT_FALSE(right->IsActiveSelf());
    ASSERT_FALSE(left->IsActiveSelf());
    EXPECT_FALSE(w.gManager->slicedMoneyList[0]) << "references to a piece gone read as empty";

    w.pooler->SpawnSlicedMoneyTwo(nullptr, eng::IdentityQuat(), "SlicedMoneyTwo", eng::Vec3(-1.0f, 3.0f, 0.0f), eng::Vec3(0.0f));
    EXPECT_EQ(w.pooler->poolDictionary.find("SlicedMoneyTwo")->second.At(0), note) << "the same copy serves";
    EXPECT_TRUE(right->IsActiveInHierarchy());
    EXPECT_TRUE(left->IsActiveInHierarchy());
    EXPECT_EQ(right->LocalPosition(), rightAt);
    EXPECT_NEAR(note->Position().x, -1.0f, 1e-5f);
    EXPECT_EQ(effect->Parent(), nullptr) << "the effect was set off from under the note again";
    EXPECT_TRUE(effect->IsActiveInHierarchy());
    w.world.Tick();
    EXPECT_EQ(w.gManager->slicedMoneyList.size(), 4u) << "both pieces joined the pile anew";
    EXPECT_TRUE(w.gManager->slicedMoneyList[2]);
    EXPECT_TRUE(w.gManager->slicedMoneyList[3]);
}

// The ring passes over a used note whose pieces still lie in the pile to the next one free; only
// when every note is in use does a fresh copy take a slot, and the pile keeps its pieces.
TEST(SlicedPieces, TheRingPassesOverANoteWhosePiecesLieInThePile) {
    PileWorld w(/*twoCopies=*/2);
    const PoolQueue& queue = w.pooler->poolDictionary.find("SlicedMoneyTwo")->second;
    eng::SceneObject* first = queue.At(0);
    eng::SceneObject* second = queue.At(1);
    auto handOut = [&] {
        return w.pooler->SpawnSlicedMoneyTwo(nullptr, eng::IdentityQuat(), "SlicedMoneyTwo", eng::Vec3(0.0f), eng::Vec3(0.0f));
    };
    EXPECT_EQ(handOut(), first);
    EXPECT_EQ(handOut(), second);
    w.world.RunFor(0.5f);
    for (const char* path : {"RightBanknote/Banknote", "LeftBanknote/Banknote"})
        second->FindChild(path)->SetPosition(eng::Vec3(0.0f, -80.0f, 0.0f));   // the second's pieces fall away
    w.world.RunFor(0.6f);

    EXPECT_EQ(handOut(), second) << "the first's pieces lie in the pile: the second serves again";
    EXPECT_TRUE(first->FindChild("RightBanknote/Banknote")->IsActiveInHierarchy()) << "the pile keeps its pieces";
    EXPECT_EQ(queue.Count(), 2u);
    eng::SceneObject* fresh = handOut();
    EXPECT_NE(fresh, first) << "both in use: a fresh copy";
    EXPECT_NE(fresh, second);
    EXPECT_TRUE(first->FindChild("LeftBanknote/Banknote")->IsActiveInHierarchy());
    EXPECT_TRUE(second->FindChild("LeftBanknote/Banknote")->IsActiveInHierarchy());
}

TEST(SlicedMoney, SecondCutAddsTheValueOnceAndStaysCounted) {
    PileWorld w;
    eng::SceneObject& p = w.NewPiece(Tags::FiftyDollar);
    w.world.RunFor(0.3f);
    const float before = w.money->currentMoney;
    w.Cut(p);
    EXPECT_FLOAT_EQ(w.money->currentMoney, before + 50.0f);
    EXPECT_FLOAT_EQ(w.world.store().GetFloat("CurrentMoney"), before + 50.0f);
    EXPECT_FALSE(p.GetComponent<eng::MeshRenderer>()->IsEnabled());
    EXPECT_FALSE(PileWorld::Box(p).IsEnabled());
    w.Cut(p);   // a second contact in the same moment pays nothing more
    EXPECT_FLOAT_EQ(w.money->currentMoney, before + 50.0f);
    w.world.RunFor(0.3f);
    // The piece is gone; its entry stays, and the second-cut note's two pieces joined too.
    EXPECT_EQ(w.gManager->slicedMoneyList.size(), 3u);
    EXPECT_FALSE(w.gManager->slicedMoneyList[0]);
}

TEST(SlicedMoney, OnlyTheBladeCutsAndOnlyBanknoteTagsPay) {
    PileWorld w;
    eng::SceneObject& p = w.NewPiece(Tags::FiftyDollar);
    eng::SceneObject& stray = w.NewPiece("Untagged");
    w.world.RunFor(0.3f);
    eng::SceneObject& other = w.world.engine().CreateObject("Other");
    w.world.engine().SendTrigger(eng::Engine::TriggerPhase::Enter, p, eng::TriggerContact{other, nullptr, nullptr});
    w.Cut(stray);
    EXPECT_FLOAT_EQ(w.money->currentMoney, 0.0f);
    EXPECT_TRUE(p.GetComponent<eng::MeshRenderer>()->IsEnabled());
    EXPECT_TRUE(stray.GetComponent<eng::MeshRenderer>()->IsEnabled());
}

TEST(SlicedTwo, JoinsThePileAndIgnoresTheBlade) {
    PileWorld w;
    eng::SceneObject& p = w.NewPiece(Tags::TenDollar);
    w.world.RunFor(0.3f);
    w.Cut(p);
    w.world.RunFor(0.5f);
    const float afterFirst = w.money->currentMoney;
    std::vector<SlicedTwo*> twos;
    w.world.engine().FindObjectsOfType<SlicedTwo>(twos);
    ASSERT_FALSE(twos.empty());
    w.Cut(twos.front()->Owner());
    EXPECT_FLOAT_EQ(w.money->currentMoney, afterFirst);
}

}  // namespace
}  // namespace game::test
