// Particles, trails and the animation controller, ticked frame by frame.
#include <gtest/gtest.h>

#include "engine/render/Animator.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/Shapes.h"
#include "engine/render/Trail.h"
#include "engine/core/Math.h"
#include "tests/support/HeapCount.h"
#include "tests/support/TestWorld.h"

namespace eng {
namespace {

// The checks fall on both sides of the lifetimes: at 0.1 s every particle is younger than the
// shortest life of 0.3 s, and at 0.55 s it is older than the longest of 0.5 s. Changing either
// lifetime means moving the ticks below with it.
TEST(ParticleEffectTest, BurstFliesFallsAndEnds) {
    test::TestWorld world;
    SceneObject& o = world.Spawn("Burst");
    o.SetPosition({1, 2, 0});
    auto& fx = o.AddComponent<ParticleEffect>();
    fx.settings.burstCount = 30;
    fx.settings.lifetimeMin = 0.3f;
    fx.settings.lifetimeMax = 0.5f;
    // Equal limits pin the speed, so the distance flown can be worked out in advance although the
    // directions vary.
    fx.settings.speedMin = fx.settings.speedMax = 2.0f;
    fx.settings.gravity = {0, -10, 0};
    EXPECT_FALSE(fx.IsPlaying());
    fx.Play();
    EXPECT_TRUE(fx.IsPlaying());
    EXPECT_EQ(fx.LiveCount(), 30);
    // No tick has run since Play(), so the whole burst still sits on the emitter.
    for (int i = 0; i < 30; ++i) EXPECT_EQ(fx.LiveParticle(i).position, Vec3(1, 2, 0));
    world.Tick(6);   // 0.1 s
    float meanY = 0;
    for (int i = 0; i < fx.LiveCount(); ++i) {
        // Gravity shifts a particle by about 0.05 in this time (half of 10 times 0.1 squared),
        // which is why the tolerance is as wide as 0.06.
        EXPECT_NEAR(glm::length(fx.LiveParticle(i).position - Vec3(1, 2, 0)), 0.2f, 0.06f);   // speed 2 for 0.1 s, plus gravity
        meanY += fx.LiveParticle(i).velocity.y;
    }
    // Gravity has taken 1.0 off each vertical speed by now. A single particle may still be rising,
    // as it can start at up to 2, so only the mean is tested.
    EXPECT_LT(meanY / fx.LiveCount(), 0.0f);   // gravity pulls the spray down on average
    world.RunFor(0.45f);
    EXPECT_EQ(fx.LiveCount(), 0);
    EXPECT_FALSE(fx.IsPlaying());
}

TEST(ParticleEffectTest, SameSeedSameBurstAndFullArrayDropsTheRest) {
    test::TestWorld world;
    auto& a = world.Spawn("A").AddComponent<ParticleEffect>();
    auto& b = world.Spawn("B").AddComponent<ParticleEffect>();
    for (auto* fx : {&a, &b}) {
        fx->settings.burstCount = 5;
        fx->settings.seed = 42;
        fx->Play();
    }
    world.Tick(3);
    // Comparing by index asks for the same order as well as the same positions.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(a.LiveParticle(i).position, b.LiveParticle(i).position);

    // Asks for 50 more than the array holds; the surplus is dropped and the count stops exactly at
    // the limit.
    a.settings.burstCount = ParticleEffect::MaxParticles + 50;
    a.Play();
    EXPECT_EQ(a.LiveCount(), ParticleEffect::MaxParticles);
}

TEST(ParticleEffectTest, LoopingStreamRunsUntilStoppedAndStopClearCanEmptyAtOnce) {
    test::TestWorld world;
    auto& fx = world.Spawn("Fire").AddComponent<ParticleEffect>();
    fx.settings.burstCount = 0;
    fx.settings.emissionRate = 60.0f;
    fx.settings.loop = true;
    // Much shorter than the one-second run below, so the stream must pass its duration several
    // times and still be emitting.
    fx.settings.duration = 0.2f;
    fx.settings.lifetimeMin = fx.settings.lifetimeMax = 0.25f;
    fx.Play();
    world.RunFor(1.0f);
    EXPECT_TRUE(fx.IsEmitting());
    EXPECT_NEAR(fx.LiveCount(), 15, 2);   // 60 per second living 0.25 s
    fx.Stop();
    EXPECT_FALSE(fx.IsEmitting());
    EXPECT_TRUE(fx.IsPlaying());          // the last ones still fly
    // Longer than the 0.25 s life, so the last particle emitted before Stop() is gone too.
    world.RunFor(0.3f);
    EXPECT_FALSE(fx.IsPlaying());
    fx.Play();
    // No tick runs between this call and the check, so the clearing has to happen inside
    // Stop(true) and not in a later update.
    fx.Stop(true);
    EXPECT_FALSE(fx.IsPlaying());
}

TEST(TrailTest, LaysPointsAsItMovesAndForgetsThemAfterItsTime) {
    test::TestWorld world;
    SceneObject& blade = world.Spawn("Blade");
    auto& trail = blade.AddComponent<Trail>();
    trail.time = 0.15f;
    trail.minVertexDistance = 0.1f;
    // Each step of 0.5 exceeds the minimum distance of 0.1, so each tick lays a point. Six ticks
    // last 0.1 s, less than the trail's 0.15 s, so the first point is still there when they are
    // counted. Index 0 is the oldest.
    for (int i = 0; i < 6; ++i) {
        blade.SetPosition({i * 0.5f, 0, 0});
        world.Tick();
    }
    EXPECT_EQ(trail.PointCount(), 6);
    EXPECT_EQ(trail.PointAt(0).position, Vec3(0, 0, 0));
    EXPECT_EQ(trail.PointAt(5).position, Vec3(2.5f, 0, 0));
    // Standing still lays nothing new; after 0.15 s everything has faded out.
    world.Tick(3);
    EXPECT_LE(trail.PointCount(), 6);
    world.RunFor(0.2f);
    // Only a fresh anchor under the object is left, for the next stroke to start from.
    ASSERT_LE(trail.PointCount(), 1);
    if (trail.PointCount() == 1) {
        EXPECT_EQ(trail.PointAt(0).position, blade.Position());
    }
    // Removes a possible anchor first. The five ticks below last about 0.083 s, less than the
    // trail's time, so a leftover point could still be counted at the end.
    trail.Clear();

    // Not emitting: moving leaves no ribbon.
    trail.emitting = false;
    for (int i = 0; i < 5; ++i) {
        blade.SetPosition({0, i * 1.0f, 0});
        world.Tick();
    }
    EXPECT_EQ(trail.PointCount(), 0);
}

TEST(TrailTest, RingKeepsTheNewestPointsWhenFull) {
    test::TestWorld world;
    SceneObject& blade = world.Spawn("Blade");
    auto& trail = blade.AddComponent<Trail>();
    // A long time keeps age from removing points, leaving the full ring as the reason they go.
    trail.time = 100.0f;
    trail.minVertexDistance = 0.01f;
    for (int i = 0; i < Trail::MaxPoints + 10; ++i) {
        blade.SetPosition({static_cast<float>(i), 0, 0});
        world.Tick();
    }
    EXPECT_EQ(trail.PointCount(), Trail::MaxPoints);
    EXPECT_EQ(trail.PointAt(Trail::MaxPoints - 1).position.x, static_cast<float>(Trail::MaxPoints + 9));
    // The x values run from 0 to MaxPoints + 9, so the ten oldest, 0 to 9, have been overwritten
    // and 10 is now the first.
    EXPECT_EQ(trail.PointAt(0).position.x, 10.0f);
}

// Shared set-up: a character whose animator moves and tints a child called "Body". Blur and Walk
// each wait for a bool, while Idle names no parameter and stands last, so it is what remains when
// neither bool is set.
class AnimatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        character = &world.Spawn("Player");
        body = &world.engine().CreateObject("Body", character);
        // A rest height other than zero lets the tests tell a return to rest from a reset to the
        // origin.
        body->SetLocalPosition({0, 0.5f, 0});
        body->AddComponent<MeshRenderer>(Shapes::Capsule(), nullptr);
        animator = &character->AddComponent<Animator>();
        animator->AddBool("Walk");
        animator->AddBool("Idle", true);
        animator->AddBool("blur");
        animator->AddState({"Blur", "blur", true, AnimClips::Flash(Color(1, 0, 0), 8.0f), "Body", 0.0f});
        animator->AddState({"Walk", "Walk", true, AnimClips::Bob(0.2f, 2.0f), "Body", 0.0f});
        animator->AddState({"Idle", "", true, AnimClips::Still(), "Body", 0.1f});
    }
    // The pointers below refer to objects that live in this world, so they are valid only as long
    // as it is.
    test::TestWorld world;
    SceneObject* character = nullptr;
    SceneObject* body = nullptr;
    Animator* animator = nullptr;
};

TEST_F(AnimatorTest, BoolParametersChooseTheStateAndTheTargetReturnsToRest) {
    world.Tick();
    EXPECT_EQ(animator->CurrentState(), "Idle");
    EXPECT_EQ(body->LocalPosition(), Vec3(0, 0.5f, 0));

    animator->SetBool("Walk", true);
    EXPECT_TRUE(animator->GetBool("Walk"));
    float highest = 0.0f;
    // The peak is gathered over half a second, since a single tick may catch the bob at any
    // height.
    for (int i = 0; i < 30; ++i) {
        world.Tick();
        highest = std::max(highest, body->LocalPosition().y - 0.5f);
    }
    EXPECT_EQ(animator->CurrentState(), "Walk");
    EXPECT_NEAR(highest, 0.2f, 0.02f);   // the bob reaches its height
    EXPECT_GE(body->LocalPosition().y, 0.5f - 1e-5f);

    animator->SetBool("Walk", false);
    world.RunFor(0.3f);                  // fades back over 0.1 s
    EXPECT_EQ(animator->CurrentState(), "Idle");
    EXPECT_NEAR(body->LocalPosition().y, 0.5f, 1e-4f);
}

TEST_F(AnimatorTest, BlurFlashesTheTintAndUnknownNamesLogOnce) {
    world.Tick();
    animator->SetBool("blur", true);
    bool sawRed = false;
    for (int i = 0; i < 10; ++i) {
        // The flash changes from tick to tick, so each one is sampled and a single red one is
        // enough.
        world.Tick();
        Color t = body->GetComponent<MeshRenderer>()->tint;
        sawRed = sawRed || (t.g < 0.3f && t.r > 0.9f);
    }
    EXPECT_TRUE(sawRed);
    animator->SetBool("blur", false);
    world.RunFor(0.2f);   // the idle state blends in over 0.1 s
    EXPECT_EQ(body->GetComponent<MeshRenderer>()->tint, Color::White());

    animator->SetBool("Run", true);
    EXPECT_FALSE(animator->GetBool("Run"));
    // One SetBool and one GetBool on the unknown name account for the two lines. Setting it does
    // not create the parameter either, as the next check shows.
    EXPECT_EQ(world.log().Count("no bool parameter 'Run'"), 2u);
    EXPECT_FALSE(animator->HasParameter("Run"));
}

// A copy made at load and first shown in play (a pooled character, a stacked piece) starts
// its animator without allocating, and animates its own body, not the template's.
TEST_F(AnimatorTest, ACopyFirstShownInPlayStartsWithoutAllocating) {
    // Switched off before copying, so that the copy is first shown inside the measured stretch.
    character->SetActive(false);
    SceneObject& copy = world.engine().Instantiate(*character);
    // Runs before the first reading, so that what this tick allocates is not counted.
    world.Tick();
    const uint64_t before = test::HeapAllocations();
    copy.SetActive(true);
    copy.GetComponent<Animator>()->SetBool("Walk", true);
    world.Tick(10);
    EXPECT_EQ(test::HeapAllocations() - before, 0u);
    EXPECT_EQ(copy.GetComponent<Animator>()->CurrentState(), "Walk");
    EXPECT_GT(copy.FindChild("Body")->LocalPosition().y, 0.5f + 1e-3f);
    EXPECT_EQ(body->LocalPosition(), Vec3(0, 0.5f, 0));
}

// The walk bobs the body over wherever the character is moved to; a blade moved by the
// finger while its animator runs stays where the finger put it.
TEST_F(AnimatorTest, AClipOffsetsTheTargetWhereverItIsMoved) {
    animator->SetBool("Walk", true);
    world.Tick(5);
    const float bob = body->LocalPosition().y - 0.5f;
    // Adds to the position with the current bob in it, as game code would. The animator must later
    // take off its own offset only and keep the 3.0.
    body->SetLocalPosition(body->LocalPosition() + Vec3(3.0f, 0.0f, 0.0f));
    world.Tick(1);
    EXPECT_NEAR(body->LocalPosition().x, 3.0f, 1e-5f) << "the move is kept";
    animator->SetBool("Walk", false);
    world.RunFor(0.3f);
    EXPECT_NEAR(body->LocalPosition().x, 3.0f, 1e-5f);
    EXPECT_NEAR(body->LocalPosition().y, 0.5f, 1e-4f) << "the bob of " << bob << " is taken off";

    SceneObject& blade = world.Spawn("Blade");
    auto& blur = blade.AddComponent<Animator>();
    blur.AddBool("blur");
    blur.AddState({"Blur", "blur", true, AnimClips::Flash(Color(1, 0, 0), 8.0f), "", 0.02f});
    blur.AddState({"Still", "", true, AnimClips::Still(), "", 0.0f});
    world.Tick();
    for (int i = 0; i < 5; ++i) {
        blade.SetPosition(Vec3(float(i), 4.0f, 0.0f));
        world.Tick();
        // Compared exactly, after the tick: the running animator may not disturb the position even
        // by a rounding error.
        EXPECT_EQ(blade.Position(), Vec3(float(i), 4.0f, 0.0f));
    }
}

TEST_F(AnimatorTest, DisablingLeavesTheTargetAtRest) {
    animator->SetBool("Walk", true);
    world.Tick(10);
    // Makes sure the body is away from rest, or the checks after disabling would prove nothing.
    EXPECT_NE(body->LocalPosition(), Vec3(0, 0.5f, 0));
    // No tick follows, so the pose has to be restored during this call.
    animator->SetEnabled(false);
    EXPECT_NEAR(glm::distance(body->LocalPosition(), Vec3(0, 0.5f, 0)), 0.0f, 1e-6f);
    EXPECT_NEAR(AngleDegrees(body->LocalRotation(), IdentityQuat()), 0.0f, 0.01f);
}

}  // namespace
}  // namespace eng
