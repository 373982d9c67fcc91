// The runner tutorial: the fly-in and its hint, the cut into two frozen halves, the cut of a
// half that opens the spawner, and a start at each stored stage.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Math.h"
#include "tests/game/guidance/TutorialScene.h"

namespace game::test {
namespace {

constexpr double Frame = eng::test::TestWorld::FrameTime;
// Where the tutorial banknote flies to, and where resumed halves appear.
const eng::Vec3 FlyInSpot(0.25f, 4.0f, 0.0f);

// The hints' fixed world orientation, (x, y, z, w) about (0.0526, 0.9813, -0.1853, 0).
bool IsHalfHandRotation(eng::Quat q) {
    const eng::Quat expected(0.0f, 0.0526f, 0.9813f, -0.1853f);
    return std::fabs(glm::dot(q, expected)) > 0.9999f;
}

// A piece's face normal along the camera's line of sight (z), so the player sees its face.
bool FacesTheCamera(const eng::SceneObject& piece) {
    return std::fabs((piece.Rotation() * eng::Vec3(0.0f, 0.0f, 1.0f)).z) > 0.999f;
}

// Fresh store, tap, fly-in; cuts the tutorial banknote from the right once it has arrived.
// Returns the time of the cut.
double CutTheFlownInNote(TutorialWorld& w) {
    w.Tap();
    w.RunUntil(w.Now(), 1.2);
    w.TouchFromRight(*w.note);
    return w.Now();
}

TEST(RunnerTutorial, AFirstRunPaysThreeAndOpensTheSpawnerOnlyOnceAHalfIsCut) {
    TutorialWorld w;
    ASSERT_NE(w.tutorial, nullptr);
    w.Tap();
    const double tap = w.Now();
    w.RunUntil(tap, 1.2);
    EXPECT_EQ(w.Stage(), 0);
    EXPECT_FALSE(w.spawner->started);

    w.TouchFromRight(*w.note);
    EXPECT_FLOAT_EQ(w.Money(), 2.0f);
    EXPECT_EQ(w.Stage(), 1);
    EXPECT_FLOAT_EQ(w.world.store().GetFloat(SettingsKeys::CurrentMoney), 2.0f) << "stored at once";

    const double cut = w.Now();
    w.RunUntil(cut, 4.0);
    EXPECT_FALSE(w.spawner->started) << "stage 1 keeps the spawner waiting";
    EXPECT_EQ(w.spawner->time, 0.0f);
    EXPECT_EQ(w.Launched(), 0u);
    EXPECT_EQ(w.world.engine().FindByName("Opening(Clone)"), nullptr);

    ASSERT_NE(w.Half("LeftBanknote"), nullptr);
    w.TouchFromRight(*w.Half("LeftBanknote"));
    EXPECT_FLOAT_EQ(w.Money(), 3.0f) << "2 for the banknote, 1 for the half";
    EXPECT_FLOAT_EQ(w.world.store().GetFloat(SettingsKeys::CurrentMoney), 3.0f);
    EXPECT_EQ(w.Stage(), 2);
    EXPECT_EQ(w.world.log().Count("TUTORIAL"), 1u);

    w.world.Tick();
    EXPECT_TRUE(w.spawner->started) << "in the same scene";
    EXPECT_NE(w.world.engine().FindByName("Opening(Clone)"), nullptr);
    w.world.RunFor(3.0f);
    EXPECT_GE(w.Launched(), 1u);
}

TEST(RunnerTutorial, NothingMovesOrShowsBeforeTheStartTap) {
    TutorialWorld w;
    w.world.RunFor(1.9f);
    EXPECT_FALSE(w.tutorial->boxCollider->IsTrigger());
    w.world.RunFor(0.2f);
    EXPECT_TRUE(w.tutorial->boxCollider->IsTrigger()) << "the banknote opens as a trigger after 2 s";
    w.world.RunFor(5.0f);
    EXPECT_NEAR(glm::distance(w.note->Position(), w.placedAt), 0.0f, 1e-5f);
    EXPECT_FALSE(TutorialWorld::HandShown(*w.note));
    EXPECT_FALSE(w.tutorial->throwMoney);
    EXPECT_EQ(w.Halves(), nullptr);
    EXPECT_FALSE(w.world.store().HasKey(SettingsKeys::TutorialShowed));
    EXPECT_FALSE(w.spawner->started);
}

TEST(RunnerTutorial, TheBanknoteFliesInAndItsHintShowsFromOneSecondForFourSecondsOnce) {
    TutorialWorld w;
    w.Tap();
    const double tap = w.Now();
    struct Sample {
        double at;   // seconds after the tap
        bool hand;
    };
    const Sample samples[] = {{0.5, false}, {0.95, false}, {1.05, true}, {3.0, true}, {4.95, true}, {5.1, false}};
    for (const Sample& s : samples) {
        w.RunUntil(tap, s.at);
        EXPECT_EQ(TutorialWorld::HandShown(*w.note), s.hand) << s.at << " s after the tap";
        if (s.at == 0.5) {
            EXPECT_GT(w.note->Position().y, w.placedAt.y) << "on its way";
            EXPECT_LT(w.note->Position().y, FlyInSpot.y);
        }
        if (s.at >= 1.05) {
            EXPECT_NEAR(glm::distance(w.note->Position(), FlyInSpot), 0.0f, 1e-4f) << s.at;
        }
    }

    // Once per scene: put back where it stood, it stays there and shows nothing more.
    w.note->SetPosition(w.placedAt);
    for (double at = 5.5; at <= 12.0; at += 0.5) {
        w.RunUntil(tap, at);
        EXPECT_FALSE(TutorialWorld::HandShown(*w.note)) << at;
    }
    EXPECT_NEAR(glm::distance(w.note->Position(), w.placedAt), 0.0f, 1e-5f);
}

// The banknote's hint never shows once it is cut: not after a cut during the fly-in (before
// the hint is due), and not again after a cut while it shows.
TEST(RunnerTutorial, ACutHidesTheBanknotesHintForGood) {
    for (double cutAt : {0.5, 2.0}) {
        TutorialWorld w;
        w.Tap();
        const double tap = w.Now();
        w.RunUntil(tap, cutAt);
        w.TouchFromRight(*w.note);
        EXPECT_EQ(w.Stage(), 1) << "cut at " << cutAt;
        EXPECT_FALSE(w.NoteLookShown());
        EXPECT_FALSE(w.tutorial->boxCollider->IsEnabled());
        EXPECT_TRUE(w.note->IsActiveSelf()) << "the banknote's object itself stays";
        for (double at : {cutAt + Frame, 1.05, 3.0, 5.5}) {
            if (at < cutAt) continue;
            w.RunUntil(tap, at);
            EXPECT_FALSE(TutorialWorld::HandShown(*w.note)) << "cut at " << cutAt << ", " << at << " s after the tap";
        }
    }
}

TEST(RunnerTutorial, ASecondContactWithTheCutBanknotePaysNothingMore) {
    TutorialWorld w;
    CutTheFlownInNote(w);
    w.TouchFromRight(*w.note);
    w.world.Tick();
    EXPECT_FLOAT_EQ(w.Money(), 2.0f);
    EXPECT_EQ(w.Copies("TutorialSlicedNote(Clone)"), 1) << "one copy of the halves";
}

// Whichever way the blade came, the halves face the camera, stop 0.55 s after the cut and
// show their hints in one fixed world orientation.
TEST(RunnerTutorial, BothHalvesStopWithTheirHintsAFractionOfASecondAfterTheCut) {
    const eng::Vec3 bladeSides[] = {{1.0f, 0.0f, 0.0f}, {-1.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, {-0.6f, -0.8f, 0.0f}};
    for (eng::Vec3 side : bladeSides) {
        TutorialWorld w;
        w.Tap();
        w.RunUntil(w.Now(), 1.2);
        const eng::Vec3 at = w.note->Position();
        w.Touch(*w.note, at + side);
        const double cut = w.Now();
        ASSERT_NE(w.Halves(), nullptr);
        EXPECT_NEAR(glm::distance(w.Halves()->Position(), at), 0.0f, 1e-4f);
        float heldY[2] = {};

        w.RunUntil(cut, 0.5);
        for (int i = 0; i < 2; ++i) {
            eng::SceneObject& half = *w.Half(TutorialWorld::Sides[i]);
            EXPECT_FALSE(TutorialWorld::Kinematic(half)) << TutorialWorld::Sides[i];
            EXPECT_FALSE(TutorialWorld::HandShown(half)) << TutorialWorld::Sides[i];
            EXPECT_TRUE(FacesTheCamera(half)) << TutorialWorld::Sides[i] << " blade side " << side.x << "," << side.y;
        }
        w.RunUntil(cut, 0.6);
        for (int i = 0; i < 2; ++i) {
            eng::SceneObject& half = *w.Half(TutorialWorld::Sides[i]);
            EXPECT_TRUE(TutorialWorld::Kinematic(half)) << TutorialWorld::Sides[i];
            ASSERT_TRUE(TutorialWorld::HandShown(half)) << TutorialWorld::Sides[i];
            EXPECT_TRUE(IsHalfHandRotation(half.FindChild("Hand")->Rotation())) << TutorialWorld::Sides[i];
            heldY[i] = half.Position().y;
        }
        w.RunUntil(cut, 2.0);
        for (int i = 0; i < 2; ++i) {
            EXPECT_NEAR(w.Half(TutorialWorld::Sides[i])->Position().y, heldY[i], 1e-4f) << "held in mid-air";
            EXPECT_TRUE(TutorialWorld::HandShown(*w.Half(TutorialWorld::Sides[i]))) << "until it is cut";
        }
        EXPECT_EQ(w.Stage(), 1);
    }
}

TEST(RunnerTutorial, AHalfIgnoresTheBladeUntilItsBoxHasOpenedAsATrigger) {
    TutorialWorld w;
    const double cut = CutTheFlownInNote(w);
    eng::SceneObject& half = *w.Half("LeftBanknote");
    for (double at : {Frame, 0.3, 0.45}) {
        w.RunUntil(cut, at);
        w.TouchFromRight(half);
        EXPECT_FLOAT_EQ(w.Money(), 2.0f) << at << " s after the cut";
        EXPECT_EQ(w.Stage(), 1) << at;
        EXPECT_TRUE(half.GetComponent<eng::MeshRenderer>()->IsEnabled()) << at;
    }
    w.RunUntil(cut, 0.6);
    EXPECT_TRUE(half.GetComponent<eng::BoxCollider>()->IsTrigger());
    w.TouchFromRight(half);
    EXPECT_FLOAT_EQ(w.Money(), 3.0f);
    EXPECT_EQ(w.Stage(), 2);
}

// The swipe that cuts the banknote goes on through the halves it leaves; they stay uncut,
// stop and show their hints.
TEST(RunnerTutorial, TheSwipeThatCutsTheBanknoteLeavesBothHalvesToStop) {
    TutorialWorld w;
    w.Tap();
    w.RunUntil(w.Now(), 1.2);
    const eng::Vec3 at = w.note->Position();
    for (int i = 0; i <= 30; ++i) {
        w.blade->SetPosition(at + eng::Vec3(-3.0f + 0.2f * float(i), 0.0f, 0.0f));
        w.world.Tick();
    }
    ASSERT_EQ(w.Stage(), 1) << "the blade's contact cut the banknote";
    w.world.RunFor(0.6f);
    EXPECT_FLOAT_EQ(w.Money(), 2.0f);
    for (const char* side : TutorialWorld::Sides) {
        ASSERT_NE(w.Half(side), nullptr);
        EXPECT_TRUE(TutorialWorld::HandShown(*w.Half(side))) << side;
        EXPECT_TRUE(w.Half(side)->GetComponent<eng::MeshRenderer>()->IsEnabled()) << side;
    }

    // A new swipe through a stopped half cuts it.
    const eng::Vec3 right = w.Half("RightBanknote")->Position();
    for (int i = 0; i <= 20; ++i) {
        w.blade->SetPosition(right + eng::Vec3(0.0f, 2.0f - 0.2f * float(i), 0.0f));
        w.world.Tick();
    }
    EXPECT_FLOAT_EQ(w.Money(), 3.0f);
    EXPECT_EQ(w.Stage(), 2);
}

TEST(RunnerTutorial, EachHalfBreaksOncePaysOneAndLeavesTheOtherWaiting) {
    TutorialWorld w;
    const double cut = CutTheFlownInNote(w);
    w.RunUntil(cut, 0.6);
    eng::SceneObject& right = *w.Half("RightBanknote");
    eng::SceneObject& left = *w.Half("LeftBanknote");

    w.TouchFromRight(right);
    w.TouchFromRight(right);   // a second contact of the same swipe
    EXPECT_FLOAT_EQ(w.Money(), 3.0f);
    EXPECT_EQ(w.Stage(), 2);
    EXPECT_FALSE(TutorialWorld::HandShown(right));
    EXPECT_FALSE(right.GetComponent<eng::MeshRenderer>()->IsEnabled());
    EXPECT_FALSE(right.GetComponent<eng::BoxCollider>()->IsEnabled());
    EXPECT_FALSE(right.GetComponent<eng::MeshCollider>()->IsEnabled());
    EXPECT_NE(w.world.engine().FindByName("TutorialQuarters(Clone)"), nullptr) << "it breaks into pieces";
    EXPECT_TRUE(TutorialWorld::Kinematic(left));
    EXPECT_TRUE(TutorialWorld::HandShown(left)) << "the other half waits with its hint";

    const double firstHalf = w.Now();
    w.RunUntil(firstHalf, 1.0);
    w.TouchFromRight(left);
    EXPECT_FLOAT_EQ(w.Money(), 4.0f) << "the other half pays 1 more";
    EXPECT_EQ(w.Stage(), 2);
    EXPECT_EQ(w.world.log().Count("TUTORIAL"), 2u);

    w.RunUntil(firstHalf, 4.9);
    EXPECT_NE(w.Half("RightBanknote"), nullptr);
    w.RunUntil(firstHalf, 5.1);
    EXPECT_EQ(w.Half("RightBanknote"), nullptr) << "gone 5 s after its cut";
    w.RunUntil(firstHalf, 6.1);
    EXPECT_EQ(w.Half("LeftBanknote"), nullptr);
}

// A half cut in the moment between opening as a trigger and the halves' stop keeps its hint
// hidden; only the uncut half shows one.
TEST(RunnerTutorial, AHalfCutJustBeforeTheStopShowsNoHint) {
    TutorialWorld w;
    const double cut = CutTheFlownInNote(w);
    eng::SceneObject& left = *w.Half("LeftBanknote");
    w.RunUntil(cut, 0.52);
    ASSERT_TRUE(left.GetComponent<eng::BoxCollider>()->IsTrigger());
    ASSERT_FALSE(TutorialWorld::Kinematic(left));
    w.TouchFromRight(left);
    EXPECT_EQ(w.Stage(), 2);
    w.RunUntil(cut, 0.7);
    EXPECT_FALSE(TutorialWorld::HandShown(left));
    // The stop shows the other half's hand, and the level's hint takes it away at once: the
    // cut is learnt, so no hand stays on screen into the real waves.
    w.world.Tick();
    EXPECT_FALSE(TutorialWorld::HandShown(*w.Half("RightBanknote")));
}

// The app closed after the tutorial banknote was cut and before a half was: the next start
// puts the halves back, stopped with their hints, and a cut half ends the tutorial.
TEST(RunnerTutorial, AStartAtStageOneResumesWithTheHalves) {
    TutorialWorld w(StoredProgress{.tutorialShowed = 1, .currentMoney = 2.0f});
    EXPECT_FLOAT_EQ(w.Money(), 2.0f);
    w.world.RunFor(1.0f);
    EXPECT_EQ(w.Halves(), nullptr) << "nothing before the start tap";
    EXPECT_TRUE(w.NoteLookShown());

    w.Tap();
    const double tap = w.Now();
    w.world.Tick();
    ASSERT_NE(w.Halves(), nullptr);
    EXPECT_NEAR(glm::distance(w.Halves()->Position(), FlyInSpot), 0.0f, 1e-4f);
    EXPECT_FALSE(w.NoteLookShown());
    EXPECT_FALSE(w.tutorial->boxCollider->IsEnabled());
    EXPECT_EQ(w.world.log().Count("resuming at stage 1"), 1u);

    w.RunUntil(tap, 0.7);
    for (const char* side : TutorialWorld::Sides) {
        eng::SceneObject& half = *w.Half(side);
        EXPECT_TRUE(TutorialWorld::Kinematic(half)) << side;
        EXPECT_TRUE(TutorialWorld::HandShown(half)) << side;
        EXPECT_TRUE(FacesTheCamera(half)) << side;
        EXPECT_GT(half.Position().y, 0.0f) << side << " stops well inside the view";
    }
    w.RunUntil(tap, 3.0);
    EXPECT_FALSE(TutorialWorld::HandShown(*w.note)) << "no fly-in";
    EXPECT_NEAR(glm::distance(w.note->Position(), w.placedAt), 0.0f, 1e-5f);
    EXPECT_FALSE(w.spawner->started);
    EXPECT_EQ(w.Copies("TutorialSlicedNote(Clone)"), 1) << "one pair, not one per frame";

    w.TouchFromRight(*w.Half("RightBanknote"));
    EXPECT_FLOAT_EQ(w.Money(), 3.0f);
    EXPECT_EQ(w.Stage(), 2);
    w.world.Tick();
    EXPECT_TRUE(w.spawner->started);
}

TEST(RunnerTutorial, AStartAtStageTwoHasNoTutorialAndTheSpawnerRuns) {
    TutorialWorld w(StoredProgress{.tutorialShowed = 2});
    w.Tap();
    const double tap = w.Now();
    w.world.Tick();
    EXPECT_TRUE(w.spawner->started) << "at once";
    for (double at : {1.05, 3.0, 6.0}) {
        w.RunUntil(tap, at);
        EXPECT_FALSE(TutorialWorld::HandShown(*w.note)) << at;
        EXPECT_NEAR(glm::distance(w.note->Position(), w.placedAt), 0.0f, 1e-5f) << "stays where the scene put it";
        EXPECT_EQ(w.Halves(), nullptr) << at;
    }
    EXPECT_GE(w.Launched(), 2u);
    EXPECT_EQ(w.Stage(), 2);
}

TEST(RunnerTutorial, TheStageNeverGoesDown) {
    TutorialWorld w(StoredProgress{.tutorialShowed = 2});
    w.Tap();
    w.world.Tick();
    w.TouchFromRight(*w.note);   // the banknote where the scene left it, should a blade reach it
    EXPECT_EQ(w.Stage(), 2);
    w.world.RunFor(1.0f);
    EXPECT_EQ(w.Stage(), 2);
    EXPECT_TRUE(w.spawner->started);
}

// Set-up faults end in one log line; nothing is paid or stored.
TEST(RunnerTutorial, AMissingHalvesTemplateIsOneLogLineAndChangesNothing) {
    struct Case {
        const char* name;
        int stage;
    };
    for (const Case c : {Case{"the cut at stage 0", 0}, Case{"the resume at stage 1", 1}}) {
        TutorialWorld w(StoredProgress{.tutorialShowed = c.stage});
        w.tutorial->tutorialMoney = nullptr;
        w.Tap();
        w.world.RunFor(1.2f);
        w.TouchFromRight(*w.note);
        w.world.RunFor(1.0f);
        EXPECT_EQ(w.world.log().Count("tutorialMoney is not set"), 1u) << c.name;
        EXPECT_FLOAT_EQ(w.Money(), 0.0f) << c.name;
        EXPECT_EQ(w.Stage(), c.stage) << c.name;
        EXPECT_EQ(w.Halves(), nullptr) << c.name;
    }
}

// A half without its pieces still pays and ends the tutorial; the missing template is one line.
TEST(RunnerTutorial, AHalfWithoutItsPiecesStillEndsTheTutorialAndSaysSo) {
    TutorialWorld w;
    const double cut = CutTheFlownInNote(w);
    eng::SceneObject& left = *w.Half("LeftBanknote");
    left.GetComponent<TutorialSlicedMoney>()->slicedMoney = nullptr;
    w.RunUntil(cut, 0.6);
    w.TouchFromRight(left);
    EXPECT_FLOAT_EQ(w.Money(), 3.0f);
    EXPECT_EQ(w.Stage(), 2);
    EXPECT_EQ(w.world.log().Count("slicedMoney is not set"), 1u);
    EXPECT_EQ(w.Copies("TutorialQuarters(Clone)"), 0);
}

// Halves that lack one side: the other still stops with its hint, and the gap is one line.
TEST(RunnerTutorial, ACutBanknoteMissingAHalfStopsTheOtherAndSaysSo) {
    TutorialWorld w;
    const double cut = CutTheFlownInNote(w);
    w.world.engine().Destroy(*w.Halves()->FindChild("LeftBanknote"));
    w.RunUntil(cut, 0.6);
    EXPECT_EQ(w.world.log().Count("has no \"LeftBanknote/Banknote\""), 1u);
    eng::SceneObject& right = *w.Half("RightBanknote");
    EXPECT_TRUE(TutorialWorld::Kinematic(right));
    EXPECT_TRUE(TutorialWorld::HandShown(right));
}

}  // namespace
}  // namespace game::test
