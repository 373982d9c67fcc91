// The tax note: its launch, the cut into halves in its look, the penalty that never goes
// below 0, one cut only, the blade only, and a broken cut template.
#include <gtest/gtest.h>

#include <vector>

#include "engine/audio/AudioSystem.h"
#include "game/frame/SettingsKeys.h"
#include "game/guidance/SoundType.h"
#include "game/runner/MoneySpawner.h"
#include "tests/game/runner/HazardScene.h"

namespace game::test {
namespace {

TEST(Hazards, BothLaunchAlongTheirOwnUpAxisWithStartForceTimesTheFixedStep) {
    HazardWorld w;
    const eng::Quat lean = eng::EulerDegrees(0.0f, 0.0f, 20.0f);
    for (eng::SceneObject* templ : {w.taxTemplate, w.bombTemplate}) {
        eng::SceneObject& hazard = w.Make(*templ, eng::Vec3(0.0f, -9.0f, 0.0f), lean);
        auto* body = hazard.GetComponent<eng::Rigidbody>();
        const eng::Vec3 expected = (lean * eng::Vec3(0, 1, 0)) * (650.0f * 0.02f / body->Mass());
        const eng::Vec3 v = body->Velocity();
        EXPECT_NEAR(v.x, expected.x, 1e-3f) << templ->Name();
        EXPECT_NEAR(v.y, expected.y, 1e-3f) << templ->Name();
        w.world.Tick(3);
        EXPECT_NEAR(glm::length(body->Velocity() - expected), 0.0f, 1e-3f) << templ->Name() << ": one impulse only";
    }
}

TEST(Tax, ACutTakesTwoHundredButNeverGoesBelowZero) {
    struct Case {
        float before;
        float after;
    };
    const Case cases[] = {{1000.0f, 800.0f}, {150.0f, 0.0f}, {200.0f, 0.0f}, {200.5f, 0.5f}, {0.0f, 0.0f}};
    HazardWorld w;
    for (const Case& c : cases) {
        w.SetRunMoney(c.before);
        eng::SceneObject& tax = w.MakeTax();
        w.Cut(tax);
        EXPECT_FLOAT_EQ(w.money->currentMoney, c.after) << "from " << c.before;
        EXPECT_FLOAT_EQ(w.world.store().GetFloat(SettingsKeys::CurrentMoney), c.after) << "stored, from " << c.before;
        w.world.Tick();
    }
}

TEST(Tax, ACutSplitsItIntoTwoHalvesInItsLookThatBurstApartAndGoThreeSecondsLater) {
    HazardWorld w;
    w.SetRunMoney(500.0f);
    const eng::Vec3 at(1.0f, 2.0f, 0.0f);
    eng::SceneObject& tax = w.MakeTax(at);
    const eng::Vec3 taxAt = tax.Position();
    w.blade->SetPosition(taxAt + eng::Vec3(3.0f, 0.0f, 0.0f));   // the blade came from the right
    const int failures = w.Failures();

    w.Cut(tax);
    EXPECT_TRUE(tax.IsBeingDestroyed());
    EXPECT_EQ(w.Failures(), failures + 1);
    eng::SceneObject* cut = nullptr;
    w.world.engine().VisitActiveObjects([&](eng::SceneObject& o) {
        if (o.Name() == "TaxSliced(Clone)") cut = &o;
        return cut != nullptr;
    });
    ASSERT_NE(cut, nullptr);
    EXPECT_NEAR(glm::length(cut->Position() - taxAt), 0.0f, 1e-5f);
    EXPECT_NEAR(glm::length(cut->Forward() - eng::Vec3(1, 0, 0)), 0.0f, 1e-5f) << "faces the blade";
    EXPECT_NEAR(glm::length(cut->Up() - eng::Vec3(0, 1, 0)), 0.0f, 1e-5f);

    eng::SceneObject& left = *cut->FindChild("LeftBanknote/Banknote");
    eng::SceneObject& right = *cut->FindChild("RightBanknote/Banknote");
    for (eng::SceneObject* half : {&left, &right}) {
        auto* renderer = half->GetComponent<eng::MeshRenderer>();
        EXPECT_EQ(renderer->Material().get(), tax.GetComponent<eng::MeshRenderer>()->Material().get())
            << "dressed in the note's own look";
    }
    const float rightOut = glm::length(right.Position() - taxAt);
    ASSERT_GT(rightOut, 0.1f);
    ASSERT_LT(rightOut, Tax::BurstRadius);
    w.world.Tick(2);
    // The push drives each half away from the cut, along the line to the blade.
    const float leftSpeed = glm::dot(left.GetComponent<eng::Rigidbody>()->Velocity(), eng::Vec3(1, 0, 0));
    const float rightSpeed = glm::dot(right.GetComponent<eng::Rigidbody>()->Velocity(), eng::Vec3(1, 0, 0));
    EXPECT_LT(leftSpeed, -0.5f);
    EXPECT_GT(rightSpeed, 0.5f);
    // An explosion force of 50 over one 0.02 s step, fading to nothing 1 unit out, on the half's
    // mass (its drag takes a little of it).
    const float expected = Tax::BurstForce * (1.0f - rightOut / Tax::BurstRadius) * 0.02f /
                           right.GetComponent<eng::Rigidbody>()->Mass();
    EXPECT_NEAR(rightSpeed, expected, expected * 0.02f);

    w.world.RunFor(2.8f);
    EXPECT_EQ(w.LiveCopies("TaxSliced"), 1);
    w.world.RunFor(0.3f);
    EXPECT_EQ(w.LiveCopies("TaxSliced"), 0);
    EXPECT_EQ(w.LiveCopies("TaxMoney"), 0);
}

TEST(Tax, ABladeExactlyOnTheNoteStillLeavesHalvesFacingTheCamera) {
    HazardWorld w;
    eng::SceneObject& tax = w.MakeTax();
    w.blade->SetPosition(tax.Position());
    w.Cut(tax);
    eng::SceneObject* cut = nullptr;
    w.world.engine().VisitActiveObjects([&](eng::SceneObject& o) {
        if (o.Name() == "TaxSliced(Clone)") cut = &o;
        return cut != nullptr;
    });
    ASSERT_NE(cut, nullptr);
    EXPECT_NEAR(std::abs(cut->Forward().z), 0.0f, 1e-5f) << "the halves lie in the screen's plane";
}

TEST(Tax, ItIsCutOnceEvenWhenTheBladeTouchesItTwiceBeforeItIsGone) {
    HazardWorld w;
    w.SetRunMoney(1000.0f);
    eng::SceneObject& tax = w.MakeTax();
    const int failures = w.Failures();
    w.Cut(tax);
    w.Cut(tax);
    EXPECT_FLOAT_EQ(w.money->currentMoney, 800.0f);
    EXPECT_EQ(w.Failures(), failures + 1);
    EXPECT_EQ(w.LiveCopies("TaxSliced"), 1);
}

// A tax note from the spawner's copies: its cut dresses halves the spawner keeps, the note goes
// at the end of the frame as a destroyed one would, and the same copies fly and are cut again.
TEST(Tax, TheSpawnersCopiesAreCutTakenBackAndCutAgainWithoutNewCopies) {
    HazardWorld w;
    w.SetRunMoney(1000.0f);
    eng::SceneObject& point = w.world.Spawn("SpawnPoint");
    point.SetPosition(eng::Vec3(0.0f, -5.0f, 0.0f));
    auto& spawner = w.world.Spawn("MoneySpawner").AddComponent<MoneySpawner>();
    spawner.taxTemplate = w.taxTemplate;
    spawner.spawnPoints.push_back(&point);
    w.world.Tick();   // the spawner starts and makes its copies
    auto copies = [&] {
        int n = 0;
        const eng::Scene& scene = w.world.engine().ActiveScene();
        for (std::size_t i = 0; i < scene.RootCount(); ++i)
            n += scene.Root(i).Name() == "TaxMoney(Clone)" || scene.Root(i).Name() == "TaxSliced(Clone)";
        return n;
    };
    const int made = copies();
    EXPECT_EQ(made, 4) << "two notes and two pairs of halves, before play";
    spawner.StartRoutine(spawner.SpawnTax());

    std::vector<eng::SceneObject*> cutNotes;
    while (cutNotes.size() < 3 && w.world.engine().Time().time < 60.0) {
        w.world.Tick();
        eng::SceneObject* tax = nullptr;
        w.world.engine().VisitActiveObjects([&](eng::SceneObject& o) {
            if (o.Name() == "TaxMoney(Clone)") tax = &o;
            return tax != nullptr;
        });
        if (!tax) continue;
        w.blade->SetPosition(tax->Position() + eng::Vec3(3.0f, 0.0f, 0.0f));
        w.Cut(*tax);
        w.Cut(*tax);   // a second contact in the same frame cuts nothing
        EXPECT_TRUE(tax->IsActiveInHierarchy()) << "still there until the frame ends";
        EXPECT_EQ(w.LiveCopies("TaxSliced"), 1);
        eng::Ref<eng::SceneObject> flight(tax);
        w.world.Tick();
        EXPECT_FALSE(flight) << "gone as a destroyed note is";
        cutNotes.push_back(tax);
    }
    ASSERT_EQ(cutNotes.size(), 3u);
    EXPECT_EQ(cutNotes[2], cutNotes[0]) << "the first copy flies again";
    EXPECT_FLOAT_EQ(w.money->currentMoney, 400.0f) << "each flight cut once";
    EXPECT_EQ(copies(), made) << "play made no new copies";
    w.world.RunFor(3.1f);
    EXPECT_EQ(w.LiveCopies("TaxSliced"), 0) << "the halves go 3 s after the cut";
}

TEST(Hazards, OnlyTheBladeSetsThemOff) {
    HazardWorld w;
    w.SetRunMoney(1000.0f);
    eng::SceneObject& note = w.world.Spawn("Note");
    note.SetTag(Tags::FiftyDollar);
    eng::SceneObject& plain = w.world.Spawn("Floor");
    for (eng::SceneObject* templ : {w.taxTemplate, w.bombTemplate}) {
        eng::SceneObject& hazard = w.Make(*templ);
        const int failures = w.Failures();
        w.Touch(hazard, note);
        w.Touch(hazard, plain);
        w.world.Tick();
        EXPECT_FLOAT_EQ(w.money->currentMoney, 1000.0f) << templ->Name();
        EXPECT_EQ(w.Failures(), failures) << templ->Name();
        EXPECT_FALSE(hazard.IsBeingDestroyed()) << templ->Name();
        EXPECT_TRUE(hazard.GetComponent<eng::MeshRenderer>()->IsEnabled()) << templ->Name();
        EXPECT_TRUE(hazard.GetComponent<eng::Collider>()->IsEnabled()) << templ->Name();
    }
    EXPECT_EQ(w.LiveCopies("TaxSliced"), 0);
}

// A cut template that lacks a half, or a half that lacks what the cut needs: one line, and
// the note flies on with the money untouched.
TEST(Tax, ABrokenCutTemplateLogsOneLineAndLeavesTheNoteAndTheMoney) {
    struct Case {
        const char* what;
        HazardSetup setup;
        const char* logged;
    };
    const Case cases[] = {
        {"no right half", HazardSetup{.rightHalf = false}, "RightBanknote/Banknote"},
        {"a half without a body", HazardSetup{.leftHalfBody = false}, "LeftBanknote/Banknote"},
    };
    for (const Case& c : cases) {
        HazardWorld w(c.setup);
        w.SetRunMoney(1000.0f);
        eng::SceneObject& tax = w.MakeTax();
        w.world.log().Clear();
        w.Cut(tax);
        w.world.Tick();
        EXPECT_EQ(w.world.log().Count("/Tax: "), 1u) << c.what;
        EXPECT_TRUE(w.world.log().Contains(c.logged)) << c.what;
        EXPECT_FLOAT_EQ(w.money->currentMoney, 1000.0f) << c.what;
        EXPECT_FALSE(tax.IsBeingDestroyed()) << c.what;
        EXPECT_EQ(w.LiveCopies("TaxSliced"), 0) << c.what;
        EXPECT_EQ(w.Failures(), 0) << c.what;
    }
}

}  // namespace
}  // namespace game::test

namespace game::test {
namespace {

// The tax note buzzes and the bomb booms, once each however often the blade touches them.
TEST(Hazards, EachIsHeardOnceWhenTheBladeSetsItOff) {
    HazardWorld w;
    eng::AudioSystem& audio = eng::AudioSystem::Install(w.world.engine());
    w.SetRunMoney(1000.0f);
    const struct {
        eng::SceneObject* templ;
        SoundType sound;
    } cases[] = {{w.taxTemplate, SoundType::Tax}, {w.bombTemplate, SoundType::Bomb}};
    for (const auto& c : cases) {
        eng::SceneObject& hazard = w.Make(*c.templ);
        const eng::Ref<eng::SceneObject> alive(hazard);
        w.Cut(hazard);
        w.Cut(hazard);
        w.world.Tick(5);
        if (alive) w.Cut(*alive);   // the cut tax note is gone by now; the bomb lives on
        EXPECT_EQ(audio.Count(static_cast<int>(c.sound)), 1) << SoundTypeName(c.sound);
    }
    EXPECT_EQ(audio.TotalPlays(), 2);
    eng::AudioSystem::Uninstall(w.world.engine());
}

}  // namespace
}  // namespace game::test
