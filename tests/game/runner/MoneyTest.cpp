// The banknote: launch, expiry, the cut into a sliced note, and the reuse of cut notes.
#include <gtest/gtest.h>

#include <memory>

#include "content/runner/MoneyTemplates.h"
#include "engine/audio/AudioSystem.h"
#include "engine/frame/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleEffect.h"
#include "game/economy/MoneyManager.h"
#include "game/frame/GManager.h"
#include "game/frame/Denominations.h"
#include "game/frame/SettingsKeys.h"
#include "game/frame/Tags.h"
#include "game/guidance/SoundType.h"
#include "game/runner/Money.h"
#include "game/runner/MoneySpawner.h"
#include "game/runner/ObjectPooler.h"
#include "tests/support/TestWorld.h"

namespace game {
namespace {

// Sends single banknotes through launch, expiry, cut and reuse in a scene built from pools, and
// checks the note, the spawner's list and the money manager afterwards. NoteWorld loads the scene,
// HandOut takes a copy from a pool, and Touch passes a blade contact straight to the engine's
// trigger dispatch, so a test picks the moment of a cut without a real overlap. Model and Listed
// read back what the note shows and where it is listed. Timed checks use the engine's clock and
// allow two of these frames of slack.
constexpr float Frame = eng::test::TestWorld::FrameTime;

// A level's money half in miniature: the level's banknotes of every denomination and its cut
// note in small pools, a money manager, the run controller's pile, and a blade stand-in
// (kinematic, trigger) parked out of the way.
class NoteWorld {
public:
    // The defaults suit tests that cut once; slicedCopies sets the length of the ring of cut
    // notes, and withSlicedPool = false makes a cut fail for want of one. A frame runs before the
    // test body, so hand-outs start in a scene that has already ticked.
    explicit NoteWorld(int slicedCopies = 4, bool withSlicedPool = true) {
        world.LoadScene([&](eng::Engine& e, eng::Scene&) { Build(e, slicedCopies, withSlicedPool); });
        world.EnablePhysics();
        world.Tick();
    }

    // The tag must name one of the pools filled in Build, since the returned pointer is
    // dereferenced at once. The lean is a turn about z, so a positive angle tips the note's up
    // axis toward -x.
    eng::SceneObject& HandOut(const char* tag, eng::Vec3 at = eng::Vec3(0.0f), float leanDegrees = 0.0f) {
        return *pooler->SpawnFromPool(tag, at, eng::EulerDegrees(0.0f, 0.0f, leanDegrees));
    }
    // A contact of the blade (or of another object) with the note, as the physics layer delivers it.
    void Touch(eng::SceneObject& note, eng::SceneObject& other) {
        // The contact is written from the note's side: the other object and its collider first,
        // then the note's own collider. Touch does not look at whether that collider is still
        // enabled, so a test can send a second contact after a cut.
        eng::TriggerContact contact{other, other.GetComponent<eng::BoxCollider>(), note.GetComponent<eng::BoxCollider>()};
        world.engine().SendTrigger(eng::Engine::TriggerPhase::Enter, note, contact);
    }
    static eng::MeshRenderer& Model(eng::SceneObject& note) {
        return *note.FindChild("MoneyNewModel")->GetComponent<eng::MeshRenderer>();
    }
    // Counts entries rather than asking whether there is one, so a note listed twice would show as
    // 2 and fail the checks for 1.
    std::size_t Listed(const eng::SceneObject& note) const {
        std::size_t n = 0;
        for (const auto& m : spawner->moneys) n += m.Get() == &note;
        return n;
    }

    // Build runs in the constructor's body, after the null initialisers below, so the pointers it
    // stores are kept. They point into this world and are valid no longer than it is.
    eng::test::TestWorld world;
    ObjectPooler* pooler = nullptr;
    MoneySpawner* spawner = nullptr;
    MoneyManager* moneyManager = nullptr;
    eng::SceneObject* blade = nullptr;
    eng::SceneObject* slicedTemplate = nullptr;

private:
    void Build(eng::Engine& e, int slicedCopies, bool withSlicedPool) {
        const content::MoneyTemplates notes = content::BuildMoneyTemplates(e);
        pooler = &e.CreateObject("ObjectPooler").AddComponent<ObjectPooler>();
        // Tags and templates are paired by index, so DenominationTags must keep the order of
        // notes.banknotes. Three copies per pool means the fourth hand-out of a tag comes back to
        // the first copy, which the reuse test relies on.
        for (std::size_t i = 0; i < notes.banknotes.size(); ++i)
            pooler->pools.push_back(Pool{DenominationTags[i], notes.banknotes[i], 3});
        slicedTemplate = notes.sliced;
        if (withSlicedPool) pooler->pools.push_back(Pool{"Sliced", notes.sliced, slicedCopies});
        // The cut pieces list themselves in the run controller's pile.
        e.CreateObject("GManager").AddComponent<GManager>().SetEnabled(false);

        spawner = &e.CreateObject("MoneySpawner").AddComponent<MoneySpawner>();
        moneyManager = &e.CreateObject("MoneyManager").AddComponent<MoneyManager>();
        blade = &e.CreateObject("Blade");
        blade->SetTag(Tags::Blade);
        // Parked far above the notes so that physics steps do not produce a cut of their own; cuts
        // come from Touch.
        blade->SetPosition(eng::Vec3(0.0f, 50.0f, 0.0f));
        // A kinematic body is not pulled down by gravity, so the blade stays where a test puts it.
        blade->AddComponent<eng::Rigidbody>().SetKinematic(true);
        auto& bladeBox = blade->AddComponent<eng::BoxCollider>();
        bladeBox.SetTrigger(true);
        bladeBox.SetSize(eng::Vec3(0.3f));
    }
};

TEST(Money, AHandOutLaunchesTheNoteAlongItsSpawnPointsUpAxis) {
    NoteWorld w;
    eng::SceneObject& note = w.HandOut("OneDollar", eng::Vec3(0.0f, -9.0f, 0.0f), 10.0f);
    Money& money = *note.GetComponent<Money>();
    EXPECT_EQ(money.moneySpawner.Get(), w.spawner);
    ASSERT_TRUE(money.rb);
    EXPECT_FALSE(money.rb->IsKinematic());
    EXPECT_TRUE(NoteWorld::Model(note).IsEnabled());
    EXPECT_TRUE(money.boxCollider->IsEnabled());
    w.world.Tick(2);   // at least one physics step
    // An impulse of 650 x 0.02 = 13 on the note's mass, minus at most a frame of gravity.
    eng::Vec3 v = money.rb->Velocity();
    eng::Vec3 up = eng::EulerDegrees(0.0f, 0.0f, 10.0f) * eng::Vec3(0, 1, 0);
    // Only the speed along the launch axis is compared. Gravity takes about 9.81 x 0.02 = 0.2 from
    // it per physics step, so the 0.5 leaves room for two steps.
    EXPECT_NEAR(glm::dot(v, up), 13.0f / money.rb->Mass(), 0.5f);
    // A lean of 10 degrees turns the up axis into about (-0.17, 0.98, 0), so the sideways speed is
    // near -2.26 divided by the mass.
    EXPECT_LT(v.x, -1.0f) << "leans with its spawn point";
    w.world.Tick(10);
    EXPECT_GT(note.Position().y, -9.0f + 1.0f) << "on its way up";
}

TEST(Money, ANoteNothingTouchesLeavesSixSecondsAfterItsHandOutAndStaysListed) {
    NoteWorld w;
    eng::SceneObject& note = w.HandOut("FiveDollar");
    // Read right after the hand-out, before another tick, so the differences below are the note's
    // own age. The loop gives up at 7 s, which keeps a note that fails to expire from hanging the
    // test.
    const double handedOut = w.world.engine().Time().time;
    while (note.IsActiveSelf() && w.world.engine().Time().time - handedOut < 7.0) w.world.Tick();
    double gone = w.world.engine().Time().time - handedOut;
    EXPECT_GE(gone, 6.0 - 1e-4);
    EXPECT_LE(gone, 6.0 + 2 * Frame);
    EXPECT_FALSE(note.IsActiveSelf());
    EXPECT_TRUE(note.GetComponent<Money>()->rb->IsKinematic());
    // Expiry leaves the note's entry in the spawner's list, unlike a cut, after which the count is
    // 0.
    EXPECT_EQ(w.Listed(note), 1u);
}

// Every denomination: twice its value, the sliced note in its place with its tag and look.
TEST(Money, ACutCountsTwiceTheValueAndPutsASlicedNoteInItsPlace) {
    struct Case {
        const char* tag;
        float value;
    };
    const Case cases[] = {{"OneDollar", 1},          {"TwoDollar", 2},          {"FiveDollar", 5},
                          {"TenDollar", 10},         {"FiftyDollar", 50},       {"OneHundredDollar", 100},
                          {"TwoHundredDollar", 200}, {"FiveHundredDollar", 500}, {"ThousandDollar", 1000}};
    // A new world per denomination starts with an unused ring of cut notes, so the index used
    // below holds for each case.
    for (const Case& c : cases) {
        NoteWorld w;
        eng::SceneObject& note = w.HandOut(c.tag, eng::Vec3(1.0f, 2.0f, 0.0f));
        // Taken before the cut and compared as a pointer later: the pieces must share this very
        // material, not one that merely looks alike.
        eng::MaterialPtr look = NoteWorld::Model(note).Material();
        // One unit right of the note and one above it, so the direction from note to blade is (1,
        // 1, 0) and the sliced note's forward axis must have equal x and y and no z.
        w.blade->SetPosition(eng::Vec3(2.0f, 3.0f, 0.0f));
        const float before = w.moneyManager->currentMoney;
        const int medium = w.world.haptics().Count(eng::HapticKind::MediumImpact);
        w.Touch(note, *w.blade);

        // The payment is double the face value, so a TenDollar adds 20, while moneyObjectValue,
        // checked below, keeps the single value of 10.
        EXPECT_FLOAT_EQ(w.moneyManager->currentMoney - before, 2.0f * c.value) << c.tag;
        // No frame has run since the contact, so the new total must reach the store within the cut
        // itself.
        EXPECT_FLOAT_EQ(w.world.store().GetFloat(SettingsKeys::CurrentMoney), w.moneyManager->currentMoney) << c.tag;
        EXPECT_FLOAT_EQ(w.moneyManager->moneyObjectValue, c.value) << c.tag;
        EXPECT_EQ(w.world.haptics().Count(eng::HapticKind::MediumImpact), medium + 1) << c.tag;
        EXPECT_FALSE(NoteWorld::Model(note).IsEnabled()) << c.tag << ": hidden at once";
        EXPECT_FALSE(note.GetComponent<eng::BoxCollider>()->IsEnabled()) << c.tag << ": cannot be cut again";
        EXPECT_EQ(w.Listed(note), 0u) << c.tag;

        // The ring moves a copy to its back when it hands it out. With the default four copies the
        // one just used is therefore at index 3; a different slicedCopies would need a different
        // index here.
        eng::SceneObject* sliced = w.pooler->poolDictionary.find("Sliced")->second.At(3);   // the one just used
        ASSERT_NE(sliced, nullptr);
        EXPECT_TRUE(sliced->IsActiveSelf()) << c.tag;
        EXPECT_NEAR(glm::distance(sliced->Position(), eng::Vec3(1.0f, 2.0f, 0.0f)), 0.0f, 1e-4f) << c.tag;
        // Turned toward the blade within the x-y plane.
        eng::Vec3 forward = sliced->Forward();
        EXPECT_NEAR(forward.x, forward.y, 1e-3f) << c.tag;
        EXPECT_NEAR(forward.z, 0.0f, 1e-3f) << c.tag;
        for (const char* piece : {"RightBanknote/Banknote", "LeftBanknote/Banknote"}) {
            eng::SceneObject* p = sliced->FindChild(piece);
            ASSERT_NE(p, nullptr);
            EXPECT_EQ(p->Tag(), c.tag) << piece;
            EXPECT_EQ(p->GetComponent<eng::MeshRenderer>()->Material(), look) << piece << " wears the note's look";
        }
        EXPECT_EQ(sliced->FindChild("MoneyCut"), nullptr) << "the cut effect stays behind";
        // Two nested objects share this name. The outer one has been detached from the sliced note
        // and has no parent; the inner one carries the particle effect.
        eng::SceneObject* effect = w.world.engine().FindByName("MoneyCut");
        ASSERT_NE(effect, nullptr);
        EXPECT_EQ(effect->Parent(), nullptr);
        // The cut happened at z = 0, so the effect is given a depth of its own instead of keeping
        // the note's.
        EXPECT_FLOAT_EQ(effect->Position().z, 5.0f);
        EXPECT_TRUE(effect->FindChild("MoneyCut")->GetComponent<eng::ParticleEffect>()->IsPlaying());

        // The model and collider go at once, but the object stays active for another quarter of a
        // second before it is put away; this loop times that delay.
        const double cutAt = w.world.engine().Time().time;
        while (note.IsActiveSelf() && w.world.engine().Time().time - cutAt < 1.0) w.world.Tick();
        double gone = w.world.engine().Time().time - cutAt;
        EXPECT_GE(gone, 0.25 - 1e-4) << c.tag;
        EXPECT_LE(gone, 0.25 + 2 * Frame) << c.tag;
        EXPECT_TRUE(note.GetComponent<Money>()->rb->IsKinematic());
    }
}

TEST(Money, OnlyTheBladeCuts) {
    NoteWorld w;
    eng::SceneObject& note = w.HandOut("TenDollar");
    eng::SceneObject& other = w.HandOut("TwoDollar", eng::Vec3(0.5f, 0.0f, 0.0f));
    // One object is retagged and sent again, so the tag is the only thing that differs between the
    // contacts. The last tag is that of another banknote.
    for (const char* tag : {"Untagged", "Tax", "Bomb", "TwoDollar"}) {
        other.SetTag(tag);
        w.Touch(note, other);
    }
    EXPECT_EQ(w.moneyManager->currentMoney, 0.0f);
    EXPECT_TRUE(NoteWorld::Model(note).IsEnabled());
    EXPECT_EQ(w.Listed(note), 1u);
}

// Two blades in one physics step (the finger's and the automatic hand) touch the note once each:
// it is cut once and paid once.
TEST(Money, ASecondContactInTheSameStepDoesNotCutAgain) {
    NoteWorld w;
    eng::SceneObject& note = w.HandOut("TenDollar");
    w.Touch(note, *w.blade);
    w.Touch(note, *w.blade);
    // Twice ten, paid once; two paid cuts would give 40.
    EXPECT_EQ(w.moneyManager->currentMoney, 20.0f);
}

TEST(Money, ACutWithoutASlicedNoteFailsAndCountsNothing) {
    NoteWorld w(0, /*withSlicedPool=*/false);
    eng::SceneObject& note = w.HandOut("FiftyDollar");
    w.Touch(note, *w.blade);
    EXPECT_EQ(w.world.log().Count("no pool tagged \"Sliced\""), 1u);
    // The sliced note has to be obtained before anything is paid or hidden, otherwise a failed cut
    // would leave money counted or a note that cannot be cut.
    EXPECT_EQ(w.moneyManager->currentMoney, 0.0f);
    EXPECT_TRUE(NoteWorld::Model(note).IsEnabled()) << "still visible";
    EXPECT_TRUE(note.GetComponent<eng::BoxCollider>()->IsEnabled()) << "still cuttable";
    EXPECT_EQ(w.Listed(note), 1u);
    // One second is longer than the 0.25 s hide after a cut and shorter than the 6 s expiry, so a
    // note still active here shows that no hide was scheduled.
    w.world.RunFor(1.0f);
    EXPECT_TRUE(note.IsActiveSelf());
}

TEST(Money, ANoteWithATagOutsideTheTableIsNotCountedWithAnotherNotesValue) {
    NoteWorld w;
    eng::SceneObject& note = w.HandOut("OneDollar");
    // Retagged after the hand-out, because the pooler finds its pool by the original tag.
    note.SetTag("ThreeDollar");
    w.moneyManager->moneyObjectValue = 500.0f;   // what an earlier cut left there
    w.Touch(note, *w.blade);
    // Paying with the leftover value would give 2 x 500 = 1000.
    EXPECT_EQ(w.moneyManager->currentMoney, 0.0f);
    EXPECT_EQ(w.world.log().Count("is not a banknote's"), 1u);
}

// A copy the ring takes back while it flies (or just after a cut) gets a whole new life.
TEST(Money, ACopyHandedOutAgainLivesSixSecondsFromItsNewHandOut) {
    NoteWorld w;
    eng::SceneObject& note = w.HandOut("OneDollar", eng::Vec3(0.0f, -9.0f, 0.0f));
    // Leaves one second of the first flight's six. The cut at 5.0 s then sets a hide for 5.25 s,
    // and both are still pending when the copy is handed out again at 5.1 s.
    w.world.RunFor(5.0f);
    w.Touch(note, *w.blade);
    w.world.RunFor(0.1f);
    eng::SceneObject& again = w.HandOut("OneDollar");
    eng::SceneObject& third = w.HandOut("OneDollar");
    eng::SceneObject& fourth = w.HandOut("OneDollar");
    ASSERT_EQ(&fourth, &note) << "a pool of three";
    (void)again;
    (void)third;
    // Runs to about 6.1 s, past the old hide at 5.25 s and the old expiry at 6.0 s.
    w.world.RunFor(1.0f);
    EXPECT_TRUE(note.IsActiveSelf()) << "neither the old expiry nor the cut's hide ends the new flight";
    EXPECT_TRUE(NoteWorld::Model(note).IsEnabled());
    const Money& money = *note.GetComponent<Money>();
    // After one second of free flight the launch speed has lost 9.81. Speed left over from the
    // first flight would move the result away from this.
    EXPECT_NEAR(money.rb->Velocity().y, 13.0f / money.rb->Mass() - 9.81f * 1.0f, 0.6f) << "a fresh launch";
    // Makes 6.2 s since the new hand-out, just past its own expiry.
    w.world.RunFor(5.2f);
    EXPECT_FALSE(note.IsActiveSelf());
}

// Cut notes serve one cut; when the ring comes back to a used one, a fresh copy serves instead
// and the used one's pieces stay where they lie.
TEST(Money, AUsedSlicedNoteIsNeverHandedOutAgain) {
    // With a single cut note, the second cut is bound to come back to the used one.
    NoteWorld w(/*slicedCopies=*/1);
    eng::SceneObject& first = w.HandOut("OneDollar", eng::Vec3(-2.0f, 0.0f, 0.0f));
    w.Touch(first, *w.blade);
    eng::SceneObject* usedSliced = w.pooler->poolDictionary.find("Sliced")->second.At(0);
    // Kept by pointer right after the first cut, so the checks at the end follow this piece
    // itself, wherever the second cut leaves it.
    eng::SceneObject* usedPiece = usedSliced->FindChild("RightBanknote/Banknote");
    w.world.Tick();
    eng::SceneObject& second = w.HandOut("TenDollar", eng::Vec3(2.0f, 0.0f, 0.0f));
    w.Touch(second, *w.blade);
    w.world.Tick();
    // 2 x 1 for the first note and 2 x 10 for the second.
    EXPECT_FLOAT_EQ(w.moneyManager->currentMoney, 22.0f);
    // The same slot is read again: the pool's entry must now be the fresh copy in place of the
    // used one.
    eng::SceneObject* fresh = w.pooler->poolDictionary.find("Sliced")->second.At(0);
    ASSERT_NE(fresh, nullptr);
    EXPECT_NE(fresh, usedSliced);
    EXPECT_NEAR(fresh->Position().x, 2.0f, 1e-4f);
    EXPECT_EQ(fresh->FindChild("RightBanknote/Banknote")->Tag(), "TenDollar");
    EXPECT_EQ(fresh->FindChild("MoneyCut"), nullptr) << "its own effect was set off and left behind";
    ASSERT_NE(usedPiece, nullptr);
    EXPECT_EQ(usedPiece->Tag(), "OneDollar") << "the first cut's pieces keep lying in the pile";
    EXPECT_TRUE(usedPiece->IsActiveInHierarchy());
}

}  // namespace
}  // namespace game

namespace game {
namespace {

// A cut is heard once, as the swish and the ring; a cut that fails is silent.
TEST(Money, ACutIsHeardOnceAsASwishAndARingAndAFailedCutIsSilent) {
    for (bool withSlicedPool : {true, false}) {
        NoteWorld w(withSlicedPool ? 4 : 0, withSlicedPool);
        // Installed on this iteration's engine and uninstalled before the world goes out of scope,
        // so the second round starts with a system and counts of its own.
        eng::AudioSystem& audio = eng::AudioSystem::Install(w.world.engine());
        eng::SceneObject& note = w.HandOut("TenDollar");
        w.Touch(note, *w.blade);
        // A few frames pass before counting, so a sound that started late or was repeated would
        // show up.
        w.world.Tick(3);
        const int heard = withSlicedPool ? 1 : 0;
        EXPECT_EQ(audio.Count(static_cast<int>(SoundType::Cut)), heard) << withSlicedPool;
        EXPECT_EQ(audio.Count(static_cast<int>(SoundType::Ring)), heard) << withSlicedPool;
        eng::AudioSystem::Uninstall(w.world.engine());
    }
}

}  // namespace
}  // namespace game
