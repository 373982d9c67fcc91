// The platform stack: pickup and payment, insertion behind the touched element, the lags, loose
// platforms among themselves, throwing, deleting, the scale wave and the sideways sway.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "tests/game/runner/PlatformScene.h"

namespace game::test {
namespace {

using eng::HapticKind;
using eng::Vec3;

// Grows a chain of platforms behind a lead and checks what pickups, throws, deletions and waves do
// to it. Loose lays a platform down, a few ticks let its trigger contact arrive, and Grow repeats
// this at the tail. After a change three records must agree: the order in platformList, the
// constraint source that ties an element to the one in front, and the lag in movementTime.
// ExpectLags and ExpectStraightChain compare them. Element 0 is the lead, and the others trail
// toward -z at one unit apiece.
eng::ParentConstraint& ConstraintOf(const eng::SceneObject& o) { return *o.GetComponent<eng::ParentConstraint>(); }
// Returns null unless there is exactly one source, so an element that kept its old source beside a
// new one fails the comparison just as an unattached one does.
eng::SceneObject* SourceOf(const eng::SceneObject& o) {
    const eng::ParentConstraint& c = ConstraintOf(o);
    return c.SourceCount() == 1 ? c.GetSource(0).sourceTransform.Get() : nullptr;
}
// Starts at 1 because the lead follows nobody. The lag comes from the place in the chain, so
// element 4 must have 0.2 and has to be renumbered whenever something in front of it comes or
// goes.
void ExpectLags(const PlatformWorld& w) {
    for (std::size_t k = 1; k < w.Length(); ++k)
        EXPECT_FLOAT_EQ(w.ManagerAt(k).movementTime, 0.05f * static_cast<float>(k)) << "element " << k;
}
// Every element stands one unit behind the one in front of it, along the lead's line.
void ExpectStraightChain(const PlatformWorld& w) {
    // The positions hold for a lead standing at z = 0 and a chain that has had time to settle; the
    // links are checked first because they hold even before that.
    for (std::size_t k = 1; k < w.Length(); ++k) {
        EXPECT_EQ(SourceOf(w.Element(k)), &w.Element(k - 1)) << "element " << k;
        EXPECT_NEAR(w.Element(k).Position().z, -static_cast<float>(k), 1e-4f) << "element " << k;
    }
}

TEST(PlatformStack, TheFirstPlatformTouchingTheLeadBecomesElementOneAndPays) {
    PlatformWorld w;
    // Closer to the lead than the one-unit spacing, so the boxes overlap; once chained, it slides
    // back to z = -1.
    eng::SceneObject& p = w.Loose(Vec3(0.0f, 0.0f, -0.7f));
    w.world.Tick(3);
    ASSERT_EQ(w.Length(), 2u);
    EXPECT_EQ(&w.Element(1), &p);
    // Losing the platform tag marks it as taken; the loose ones in these tests keep theirs.
    EXPECT_EQ(p.Tag(), Tags::Untagged);
    EXPECT_TRUE(p.GetComponent<PlatformManager>()->IsEnabled());
    EXPECT_FLOAT_EQ(p.GetComponent<PlatformManager>()->movementTime, 0.05f);
    EXPECT_FLOAT_EQ(w.Bank(), 5.0f) << "one unit of moneyObjectValue into the bank";
    EXPECT_EQ(w.world.store().GetFloat("Money", -1.0f), 5.0f);
    EXPECT_EQ(w.world.haptics().Count(HapticKind::Selection), 1);
    EXPECT_EQ(w.ManagerAt(0).platformManager.Get(), p.GetComponent<PlatformManager>());
    // The chained platform stays next to the lead for half a second, during which neither the
    // chain nor the bank may grow again.
    w.world.RunFor(0.5f);
    EXPECT_EQ(w.Length(), 2u) << "a chained platform is not picked up twice";
    EXPECT_FLOAT_EQ(w.Bank(), 5.0f);
    ExpectStraightChain(w);
}

TEST(PlatformStack, APlatformTouchingElementTwoIsInsertedAsElementThree) {
    PlatformWorld w;
    w.Grow(4);
    ASSERT_EQ(w.Length(), 5u);
    ExpectStraightChain(w);
    eng::SceneObject* oldThird = &w.Element(3);
    eng::SceneObject* oldFourth = &w.Element(4);
    // Beside element 2 only: it overlaps element 2 by 0.1 in x and misses elements 1 and 3.
    eng::SceneObject& p = w.Loose(Vec3(0.7f, 0.0f, -2.0f));
    w.world.Tick(3);
    ASSERT_EQ(w.Length(), 6u);
    EXPECT_EQ(&w.Element(3), &p);
    EXPECT_EQ(&w.Element(4), oldThird);
    EXPECT_EQ(&w.Element(5), oldFourth);
    // An insertion changes two links: the newcomer follows element 2, and the element that used to
    // follow 2 follows the newcomer.
    EXPECT_EQ(SourceOf(*oldThird), &p) << "the old element 3 follows the newcomer";
    EXPECT_EQ(SourceOf(p), &w.Element(2));
    ExpectLags(w);
    // This was element 4 with a lag of 0.2 before the insertion moved it back one place.
    EXPECT_FLOAT_EQ(w.ManagerAt(5).movementTime, 0.25f);
    // Four pickups while growing and one now, at 5 each.
    EXPECT_FLOAT_EQ(w.Bank(), 25.0f);
    w.world.RunFor(1.0f);
    ExpectStraightChain(w);
    EXPECT_NEAR(p.Position().x, 0.0f, 1e-3f) << "the newcomer slid in behind the lead";
}

TEST(PlatformStack, LoosePlatformsIgnoreEachOtherWhileAChainedOnePicksALooseOneUp) {
    PlatformWorld w;
    eng::SceneObject& a = w.Loose(Vec3(10.0f, 0.0f, 0.0f));
    // Offset by 0.3 in x and 0.2 in z from the first, so the two overlap each other, ten units
    // away from the lead.
    eng::SceneObject& b = w.Loose(Vec3(10.3f, 0.0f, 0.2f));
    w.world.RunFor(0.5f);
    EXPECT_EQ(w.Length(), 1u);
    EXPECT_EQ(a.Tag(), Tags::Platform);
    EXPECT_EQ(b.Tag(), Tags::Platform);
    EXPECT_FALSE(a.GetComponent<PlatformManager>()->IsEnabled());
    EXPECT_FLOAT_EQ(w.Bank(), 0.0f);
    EXPECT_EQ(w.world.haptics().Total(), 0);

    w.Grow(1);
    eng::SceneObject& c = w.Loose(Vec3(0.0f, 0.0f, -1.7f));   // touches element 1, not the lead
    // Element 1 stands at z = -1, so the new platform is 0.7 behind it and 1.7 behind the lead.
    w.world.Tick(3);
    ASSERT_EQ(w.Length(), 3u);
    EXPECT_EQ(&w.Element(2), &c);
    EXPECT_EQ(SourceOf(c), &w.Element(1));
}

TEST(PlatformStack, ThrowingFromElementTwoSendsTheTailFlyingForward) {
    // Landing points are random, so the ranges below are tried with several seeds.
    for (uint64_t seed : {1u, 2u, 3u, 4u, 5u}) {
        SCOPED_TRACE(seed);
        PlatformWorld w(seed);
        w.Grow(4);
        // Collected before the throw, because the platforms leave platformList and can no longer
        // be reached by index.
        std::vector<eng::SceneObject*> thrown = {&w.Element(2), &w.Element(3), &w.Element(4)};
        std::vector<float> z;
        for (eng::SceneObject* t : thrown) z.push_back(t->Position().z);
        eng::SceneObject* first = &w.Element(1);
        w.world.haptics().Reset();
        w.ManagerAt(2).ThrowPlatforms();
        // Checked with no frame in between: the chain is shortened, and the thrown platforms are
        // detached and released, within the call.
        ASSERT_EQ(w.Length(), 2u);
        EXPECT_EQ(&w.Element(1), first);
        EXPECT_EQ(w.world.haptics().Count(HapticKind::RigidImpact), 3);
        for (eng::SceneObject* t : thrown) {
            EXPECT_EQ(t->Tag(), Tags::Platform);
            EXPECT_FALSE(t->GetComponent<PlatformManager>()->IsEnabled());
            // The collider is off during the flight so that a platform passing over the chain is
            // not picked up at once; it comes back on after the landing.
            EXPECT_FALSE(t->GetComponent<eng::BoxCollider>()->IsEnabled()) << "no pickups in flight";
            EXPECT_FALSE(ConstraintOf(*t).IsEnabled());
            EXPECT_EQ(ConstraintOf(*t).SourceCount(), 0);
        }
        w.world.RunFor(0.3f);
        EXPECT_GT(thrown[0]->Position().y, 0.2f) << "mid-jump";
        // Makes 0.7 s since the throw, by which time the flights have ended.
        w.world.RunFor(0.4f);
        for (std::size_t i = 0; i < thrown.size(); ++i) {
            const Vec3 p = thrown[i]->Position();
            const float dz = p.z - z[i];
            // The distance is a whole number from 7 to 14 added to the platform's own z, so one
            // thrown from z = -2 lands between 5 and 12.
            EXPECT_GE(dz, 7.0f - 1e-3f);
            EXPECT_LE(dz, 14.0f + 1e-3f);
            EXPECT_NEAR(dz, std::round(dz), 1e-3f);
            // Sideways the landing point is one of the ten whole numbers from -5 to 4.
            EXPECT_GE(p.x, -5.0f);
            EXPECT_LE(p.x, 4.0f);
            EXPECT_NEAR(p.x, std::round(p.x), 1e-4f);
            EXPECT_NEAR(p.y, 0.0f, 1e-4f);
            EXPECT_TRUE(thrown[i]->GetComponent<eng::BoxCollider>()->IsEnabled()) << "landed: loose again";
        }
        ExpectStraightChain(w);
    }
}

TEST(PlatformStack, AThrownPlatformThatLandsCanBePickedUpAgain) {
    PlatformWorld w;
    w.Grow(2);
    // A reference to the object itself, since index 2 is gone after the throw.
    eng::SceneObject& t = w.Element(2);
    w.ManagerAt(2).ThrowPlatforms();
    w.world.RunFor(0.7f);
    ASSERT_EQ(w.Length(), 2u);
    // The lead runs to where it landed.
    w.root->SetPosition(Vec3(t.Position().x, 0.0f, t.Position().z - 0.7f));
    w.world.Tick(3);
    ASSERT_EQ(w.Length(), 3u);
    // Insertion happens behind the touched element, here the lead, so the platform takes place 1
    // and the one that stayed in the chain moves to place 2.
    EXPECT_EQ(&w.Element(1), &t) << "picked up by the lead, right behind it";
}

TEST(PlatformStack, ThrowingFromTheLeadKeepsTheLead) {
    PlatformWorld w;
    w.Grow(3);
    // Started at place 0, the throw takes the three platforms behind the lead and leaves the lead
    // in the list with its tag.
    w.ManagerAt(0).ThrowPlatforms();
    ASSERT_EQ(w.Length(), 1u);
    EXPECT_EQ(&w.Element(0), w.lead);
    EXPECT_EQ(w.lead->Tag(), Tags::Player);
}

TEST(PlatformStack, TheMoneyDoorTakesOnePlatformAndThrowsTheRest) {
    PlatformWorld w;
    w.Grow(4);
    // A Ref reads as empty once its object is destroyed, which a plain pointer could not show.
    eng::Ref<eng::SceneObject> paid = &w.Element(2);
    std::vector<eng::SceneObject*> thrown = {&w.Element(3), &w.Element(4)};
    w.ManagerAt(2).ThrowPlatformsForMoneyDoor();
    EXPECT_EQ(w.Length(), 2u);
    for (eng::SceneObject* t : thrown) EXPECT_EQ(t->Tag(), Tags::Platform);
    // The chain is already short before this frame; the frame lets the destruction of the paid
    // platform go through.
    w.world.Tick();
    EXPECT_FALSE(paid) << "the paid platform is destroyed";
    // One pulse for each of the two thrown platforms and none for the paid one.
    EXPECT_EQ(w.world.haptics().Count(HapticKind::RigidImpact), 2);
}

TEST(PlatformStack, DeletingReAttachesTheFollowerAndRenumbers) {
    struct Case {
        const char* name;
        std::size_t deleted;   // in a chain of the lead and four platforms
    };
    // The three places differ in their neighbours: the last has no follower, the middle one has
    // platforms on both sides, and the first leaves its follower to be tied to the lead.
    for (const Case& c : {Case{"last", 4}, Case{"middle", 2}, Case{"first", 1}}) {
        SCOPED_TRACE(c.name);
        PlatformWorld w;
        w.Grow(4);
        eng::Ref<eng::SceneObject> gone = &w.Element(c.deleted);
        // Clears the pulses of the pickups, so the zero total below shows that DeletePlatform
        // itself gives none.
        w.world.haptics().Reset();
        w.ManagerAt(c.deleted).DeletePlatform();
        ASSERT_EQ(w.Length(), 4u);
        EXPECT_EQ(std::find(w.chain->platformList.begin(), w.chain->platformList.end(), gone),
                  w.chain->platformList.end());
        ExpectLags(w);
        EXPECT_EQ(w.world.haptics().Total(), 0);
        // Time for the platforms behind the gap to move up, so that element k stands at z = -k
        // again.
        w.world.RunFor(0.5f);
        EXPECT_FALSE(gone);
        ExpectStraightChain(w);
    }
}

TEST(PlatformStack, DeleteThisLeavesTheChainWithAWarning) {
    PlatformWorld w;
    w.Grow(2);
    eng::Ref<eng::SceneObject> gone = &w.Element(2);
    w.ManagerAt(2).DeleteThis();
    // The list is shortened at once, while the object goes with the next frame.
    EXPECT_EQ(w.Length(), 2u);
    EXPECT_EQ(w.world.haptics().Count(HapticKind::Warning), 1);
    w.world.Tick();
    EXPECT_FALSE(gone);

    // One that is not in the chain still warns and goes; the other operations leave it alone.
    eng::SceneObject& loose = w.Loose(Vec3(10.0f, 0.0f, 0.0f));
    // The manager of a loose platform is disabled, but its methods can still be called directly.
    auto* pm = loose.GetComponent<PlatformManager>();
    pm->ThrowPlatforms();
    pm->ThrowPlatformsForMoneyDoor();
    // With no place in the chain there is nothing to throw or delete, so these three calls must
    // leave the platform alive, tagged and silent.
    pm->DeletePlatform();
    w.world.Tick();
    EXPECT_EQ(loose.Tag(), Tags::Platform);
    EXPECT_EQ(w.world.haptics().Count(HapticKind::RigidImpact), 0);
    eng::Ref<eng::SceneObject> looseRef = &loose;
    pm->DeleteThis();
    w.world.Tick();
    EXPECT_FALSE(looseRef);
    // The count was not reset, so this is the first warning plus one for the loose platform.
    EXPECT_EQ(w.world.haptics().Count(HapticKind::Warning), 2);
    EXPECT_EQ(w.Length(), 2u);
}

TEST(PlatformStack, TheScaleWaveRunsFromTheTailToTheLeadsParentAndSettles) {
    PlatformWorld w;
    w.Grow(3);
    struct Peak {
        float scale = 1.0f;
        double at = -1.0;
    };
    // A peak starts at scale 1, so an object at rest records nothing and keeps its time at -1. A
    // larger scale replaces both values, which leaves the time of the highest swell.
    Peak tail, first, leadParent;
    auto sample = [&](Peak& peak, const eng::SceneObject& o) {
        if (o.LocalScale().x > peak.scale) peak = {o.LocalScale().x, w.world.engine().Time().time};
    };
    eng::SceneObject& newcomer = w.Loose(w.Element(3).Position() + Vec3(0.0f, 0.0f, -0.75f));
    for (int i = 0; i < 60; ++i) {
        w.world.Tick();
        // Until the pickup there is no element 4, and Element looks the index up with at, which
        // throws when it is out of range.
        if (w.Length() < 5) continue;
        sample(tail, w.Element(4));
        sample(first, w.Element(1));
        sample(leadParent, *w.root);
    }
    ASSERT_EQ(w.Length(), 5u);
    EXPECT_EQ(&w.Element(4), &newcomer);
    EXPECT_GT(tail.scale, 1.1f);
    EXPECT_LE(tail.scale, 1.5f);
    EXPECT_GT(first.scale, 1.1f);
    EXPECT_GT(leadParent.scale, 1.05f);
    EXPECT_LE(leadParent.scale, 1.2f);
    // The peaks must come in this order, tail, element 1, lead's parent, since the wave travels
    // forward through the chain.
    EXPECT_LT(tail.at, first.at);
    EXPECT_LT(first.at, leadParent.at);
    EXPECT_EQ(w.lead->LocalScale(), Vec3(1.0f)) << "the lead swells through its parent";
    // Compared exactly: an element left slightly off 1 would carry that error into later waves.
    for (std::size_t k = 1; k < w.Length(); ++k) EXPECT_EQ(w.Element(k).LocalScale(), Vec3(1.0f));
    EXPECT_EQ(w.root->LocalScale(), Vec3(1.0f));
}

// Two waves overlap: from the moment the newer one reaches an element, that element swells with
// it, even when the older wave's tween sits later in the tween pool and would be updated last.
TEST(PlatformStack, WhenTwoWavesOverlapTheNewerWinsEachPlace) {
    PlatformWorld w;
    w.Grow(1);
    ASSERT_EQ(w.Length(), 2u);
    eng::TweenSystem& tweens = w.world.engine().Tweens();
    PlatformManager& lead = w.ManagerAt(0);
    eng::SceneObject& tail = w.Element(1);
    // Placeholders take every free slot of the pool, so the older wave's tweens come after
    // them; one placeholder then gives its lower slot to the newer wave.
    std::vector<eng::Tween> placeholders;
    // They run for ten seconds, longer than the rest of the test, so none frees its slot by ending
    // on its own.
    for (int i = 0; i < 1200; ++i) placeholders.push_back(tweens.Value(nullptr, 0.0f, 1.0f, 10.0f, [](float) {}));
    lead.StartRoutine(lead.StackScaleWave());   // the older wave swells the tail
    w.world.Tick();
    placeholders.front().Kill();
    lead.StartRoutine(lead.StackScaleWave());   // the newer wave swells the tail from the low slot
    // The next frame the older wave settles the tail while the newer one swells it: it swells.
    const float before = tail.LocalScale().x;
    w.world.Tick();
    const float step = eng::Evaluate(eng::Ease::OutQuad, eng::test::TestWorld::FrameTime / PlatformManager::WaveTweenSeconds);
    // One frame into the newer tween the scale has gone the eased share of the way from before to
    // WaveScale. If the older wave's settling were written last, the tail would move toward 1
    // instead.
    EXPECT_NEAR(tail.LocalScale().x, before + (PlatformManager::WaveScale - before) * step, 1e-4f)
        << "the tail follows the newer wave's swell alone";
    w.world.RunFor(1.0f);
    EXPECT_EQ(tail.LocalScale(), Vec3(1.0f));
    EXPECT_EQ(w.root->LocalScale(), Vec3(1.0f));
}

// The lead stays at place 0: DeleteThis on it keeps the chain whole and the lead alive.
TEST(PlatformStack, DeleteThisOnTheLeadKeepsTheLeadAtPlaceZero) {
    PlatformWorld w;
    w.Grow(2);
    eng::SceneObject* first = &w.Element(1);
    // The request is refused and logged: the length stays at 3, the lead plus two, and element 1
    // still follows the lead.
    w.ManagerAt(0).DeleteThis();
    w.world.Tick();
    ASSERT_NE(w.lead, nullptr);
    ASSERT_EQ(w.Length(), 3u);
    EXPECT_EQ(&w.Element(0), w.lead);
    EXPECT_EQ(&w.Element(1), first);
    EXPECT_TRUE(w.world.log().Contains("DeleteThis on the lead"));
    ExpectStraightChain(w);
    // The chain still grows from its tail.
    w.Grow(1);
    EXPECT_EQ(w.Length(), 4u);
    ExpectLags(w);
}

TEST(PlatformStack, TheChainSwaysAfterTheLeadWithALagThatGrowsAlongIt) {
    PlatformWorld w;
    w.Grow(4);
    // Moving the parent carries the lead 3 units sideways at once, while the platforms behind have
    // to catch up.
    w.root->SetPosition(Vec3(3.0f, 0.0f, 0.0f));
    // Few enough frames that the chain is still catching up, which is when the lag between
    // neighbours can be seen.
    w.world.Tick(6);
    float previous = 3.0f;
    for (std::size_t k = 1; k < w.Length(); ++k) {
        const float x = w.Element(k).Position().x;
        EXPECT_LT(x, previous) << "element " << k << " trails the one in front";
        // Even the last element has started to move, so the sway reaches the whole chain.
        EXPECT_GT(x, 0.0f);
        previous = x;
    }
    w.world.RunFor(2.0f);
    for (std::size_t k = 1; k < w.Length(); ++k) EXPECT_NEAR(w.Element(k).Position().x, 3.0f, 1e-2f);
    ExpectStraightChain(w);
}

TEST(PlatformStack, WithoutALeadPlatformsNeitherFollowNorPickUp) {
    // Without a lead the chain pointer stays null, so Length, Element and Grow cannot be used in
    // this test.
    PlatformWorld w(7, false);
    eng::SceneObject& a = w.Loose(Vec3(0.0f));
    // Untagged and enabled by hand, this platform looks like a chained one; what it lacks is a
    // lead.
    a.SetTag(Tags::Untagged);
    a.GetComponent<PlatformManager>()->SetEnabled(true);
    eng::SceneObject& b = w.Loose(Vec3(0.3f, 0.0f, 0.0f));
    w.world.RunFor(0.5f);
    EXPECT_EQ(b.Tag(), Tags::Platform);
    // Exactly where it was laid: without a lead its manager must not drive the position at all.
    EXPECT_EQ(a.Position(), Vec3(0.0f));
    EXPECT_TRUE(w.world.log().Contains("no object tagged \"Player\""));
}

}  // namespace
}  // namespace game::test
