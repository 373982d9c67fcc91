// The money thrower's bursts (the first just after 3 s, then each more than 3 s after the last,
// where they land, how they are turned) and the transform door's choice of models.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/frame/Engine.h"
#include "game/runner/MoneyThrower.h"
#include "game/runner/TransformDoorManager.h"
#include "tests/support/TestWorld.h"

namespace game {
namespace {

// Times the money thrower's bursts on the engine clock, checks where the copies land, and checks
// which models the transform door shows. ThrowerWorld places a thrower at (2, 4, 30), and the
// landing ranges in the tests are that point plus offsets, so the two must change together. Copies
// finds the thrown notes by their clone name, and a burst is recognised by the growth of that list
// from one frame to the next. The door test sets a kind and calls OnValidate itself, without
// running frames.
struct ThrowerWorld {
    // A fixed seed keeps the random landing points and turns the same from run to run.
    eng::test::TestWorld world{11};
    eng::SceneObject* thrower = nullptr;

    explicit ThrowerWorld(bool withTemplate = true) {
        world.LoadScene([&](eng::Engine& e, eng::Scene&) {
            thrower = &e.CreateObject("MoneyThrower");
            thrower->SetPosition(eng::Vec3(2.0f, 4.0f, 30.0f));
            auto& t = thrower->AddComponent<MoneyThrower>();
            if (withTemplate) t.money = &e.CreateTemplate("Money");
        });
    }
    std::vector<eng::SceneObject*> Copies() {
        std::vector<eng::SceneObject*> out;
        world.engine().VisitActiveObjects([&](eng::SceneObject& o) {
            if (o.Name() == "Money(Clone)") out.push_back(&o);
            // Returning false lets the visit go on to the next object, so the whole set is
            // collected.
            return false;
        });
        return out;
    }
};

TEST(MoneyThrower, ThrowsTenCopiesInTheFirstFrameAfterThreeSecondsThenKeepsThePace) {
    ThrowerWorld w;
    std::vector<double> bursts;   // clock of each frame in which copies appeared
    std::size_t seen = 0;
    for (int frame = 0; frame < 60 * 10; ++frame) {
        w.world.Tick();
        const std::size_t now = w.Copies().size();
        // This relies on copies staying alive for the ten seconds: a vanished one would also count
        // as a change, and the unsigned difference would wrap.
        if (now != seen) {
            EXPECT_EQ(now - seen, 10u);
            bursts.push_back(w.world.engine().Time().time);
            seen = now;
        }
    }
    ASSERT_EQ(bursts.size(), 3u) << "at about 3, 6 and 9 s";
    const double frame = eng::test::TestWorld::FrameTime;
    EXPECT_GT(bursts[0], 3.0);
    EXPECT_LE(bursts[0], 3.0 + frame + 1e-6);
    for (std::size_t i = 1; i < bursts.size(); ++i) {
        // The pause is strictly longer than 3 s, so a burst falls in the first frame beyond it;
        // the small tolerance covers rounding of the clock.
        EXPECT_GT(bursts[i] - bursts[i - 1], 3.0 - 1e-4);
        EXPECT_LE(bursts[i] - bursts[i - 1], 3.0 + frame + 1e-4);
    }
}

TEST(MoneyThrower, CopiesJumpToTheFloorInFrontOfTheThrower) {
    ThrowerWorld w;
    w.world.RunFor(3.05f);
    std::vector<eng::SceneObject*> copies = w.Copies();
    ASSERT_EQ(copies.size(), 10u);
    int turned = 0;
    for (eng::SceneObject* c : copies) {
        // The sign is dropped, so quarter turns to either side both read as 90.
        const float yaw = std::abs(eng::ToEulerDegrees(c->Rotation()).y);
        EXPECT_TRUE(std::abs(yaw) < 1e-3f || std::abs(yaw - 90.0f) < 1e-3f) << yaw;
        turned += yaw > 45.0f;
    }
    // Both orientations must occur among the ten copies, whichever copies they are.
    EXPECT_GT(turned, 0);
    EXPECT_LT(turned, 10);
    w.world.RunFor(0.5f);
    EXPECT_GT(copies[0]->Position().y, 4.0f) << "high in the air halfway";
    // About 1.1 s after the check above the burst, time enough for the jumps to end on the floor.
    w.world.RunFor(0.6f);
    for (eng::SceneObject* c : copies) {
        const eng::Vec3 p = c->Position();
        EXPECT_FLOAT_EQ(p.y, 0.47f);
        EXPECT_GE(p.x, 2.0f - 5.0f);
        EXPECT_LE(p.x, 2.0f + 5.0f);
        // With the thrower at z = 30 the notes land between 18 and 21, and between -3 and 7 in x.
        EXPECT_GE(p.z, 30.0f - 12.0f - 1e-4f);
        EXPECT_LE(p.z, 30.0f - 9.0f + 1e-4f);
    }
}

TEST(MoneyThrower, WithoutATemplateItSaysSoOnceAndThrowsNothing) {
    ThrowerWorld w(false);
    // Spans two burst times, just after 3 s and 6 s, so a single message shows that it is not
    // repeated per burst.
    w.world.RunFor(7.0f);
    EXPECT_EQ(w.world.log().Count("no money template"), 1u);
}

TEST(TransformDoor, ShowsTheModelsWhoseNamesContainItsKind) {
    eng::test::TestWorld world;
    TransformDoorManager* door = nullptr;
    std::vector<eng::SceneObject*> models;
    // The mix covers a name that holds two kinds, one with the kind in the middle, and one that
    // differs in case alone.
    const std::vector<std::string> names = {"CloverDoor", "Heart", "BigHatModel", "heart", "HeartAndClover", "Hats"};
    world.LoadScene([&](eng::Engine& e, eng::Scene&) {
        eng::SceneObject& o = e.CreateObject("Door");
        door = &o.AddComponent<TransformDoorManager>();
        for (const std::string& n : names) {
            models.push_back(&e.CreateObject(n, &o));
            door->models.emplace_back(models.back());
        }
    });
    struct Case {
        TransformType type;
        std::vector<bool> shown;
    };
    const Case cases[] = {
        {TransformType::Clover, {true, false, false, false, true, false}},
        {TransformType::Heart, {false, true, false, false, true, false}},   // case-sensitive: not "heart"
        {TransformType::Hat, {false, false, true, false, false, true}},
    };
    // The cases run on the same door one after another, so each later kind must also hide the
    // models the previous one showed.
    for (const Case& c : cases) {
        SCOPED_TRACE(TransformTypeName(c.type));
        door->type = c.type;
        door->OnValidate();
        for (std::size_t i = 0; i < names.size(); ++i) EXPECT_EQ(models[i]->IsActiveSelf(), c.shown[i]) << names[i];
    }
}

}  // namespace
}  // namespace game
