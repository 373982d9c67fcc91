// The ball shelf and the stack: the take and refill order, the pace of 0.3 s, the full stack,
// each ball's flight and its sway after the character.
#include <gtest/gtest.h>

#include <vector>

#include "engine/render/MeshRenderer.h"
#include "game/idle/BallMovement.h"
#include "tests/game/idle/IdleScene.h"

namespace game::test {
namespace {

// The character is built at the origin, 20 units from the shelf along z, so each test decides
// itself when balls are taken: by calling GetBall directly or by moving the character to
// ShelfStand().
IdleSetup Shelf(int balls) { return {.shelfBalls = balls, .shelfAt = Vec3(0.0f, 0.0f, 20.0f)}; }

TEST(BallDistributorManager, TakesTheFirstPresentBallAndRefillsTheLastTaken) {
    IdleWorld w(Shelf(3));
    auto& balls = w.shelf->rafBalls;
    w.shelf->GetBall();
    EXPECT_FALSE(balls[0]->IsActiveSelf());
    balls[0]->SetActive(true);
    balls[1]->SetActive(false);   // taken earlier
    w.shelf->GetBall();
    EXPECT_FALSE(balls[0]->IsActiveSelf()) << "the first present one, in list order";
    EXPECT_TRUE(balls[2]->IsActiveSelf());
    // Balls 0 and 1 are both off now. Ball 0 was taken most recently, yet ball 1 returns, so
    // "last" goes by place in the list and not by time.
    w.shelf->RafBallActive();
    EXPECT_TRUE(balls[1]->IsActiveSelf()) << "the last taken one comes back";
    EXPECT_FALSE(balls[0]->IsActiveSelf());
    // Balls 1 and 2 are present, so the third call finds nothing to take. The stack ends at four:
    // two takes before the refill and two after it.
    w.shelf->GetBall();
    w.shelf->GetBall();
    w.shelf->GetBall();
    EXPECT_EQ(w.PresentShelfBalls(), 0);
    EXPECT_EQ(w.character->stackingBallList.size(), 4u) << "an empty shelf gives nothing";
}

TEST(BallDistributorManager, ABallFliesAboveTheAnchorAndThenKeepsItsHeight) {
    IdleWorld w(Shelf(4));
    w.world.Tick();
    for (int i = 0; i < 2; ++i) w.shelf->GetBall();
    // The anchor's world height is also part of the ball's local target, so it is read before the
    // take. The expected point therefore holds it inside the local offset, and the anchor's own
    // transform is applied on top.
    const float y = w.anchor->Position().y;
    w.shelf->GetBall();
    SceneObject* third = w.character->stackingBallList[2].Get();
    ASSERT_NE(third, nullptr);
    EXPECT_EQ(third->Parent(), w.anchor);
    w.world.RunFor(0.2f);
    w.world.Tick(2);
    // Its flight ends at (0, Y + 3 x 7.6, 0) in the anchor's space, then it is let go.
    w.world.RunFor(0.1f);
    EXPECT_EQ(third->Parent(), nullptr);
    const float expectedY = w.anchor->TransformPoint(Vec3(0.0f, y + 22.8f, 0.0f)).y;
    EXPECT_NEAR(third->Position().y, expectedY, 0.01f);
    const float height = third->Position().y;
    // Without a parent the ball must ignore this move. A ball still tied to the anchor would rise
    // by 2 and fail the exact comparison.
    w.anchor->SetLocalPosition(w.anchor->LocalPosition() + Vec3(0.0f, 2.0f, 0.0f));
    w.world.RunFor(0.5f);
    EXPECT_FLOAT_EQ(third->Position().y, height) << "the anchor rising does not lift a let-go ball";
}

// The stack's balls are copies made when the shelf starts: each wears the name and look of the
// ball it was taken for, and a full stack makes no new object.
TEST(BallDistributorManager, TheStacksCopiesAreMadeWhenTheShelfStartsAndWearTheTakenBallsLook) {
    IdleWorld w(Shelf(8));
    w.world.Tick();   // the shelf starts
    // Counts every object in the scene by walking down from the roots with an explicit stack.
    // Hidden objects count too, so showing a copy that was made earlier leaves the total
    // unchanged, while creating one raises it.
    auto objects = [&] {
        std::size_t n = 0;
        std::vector<const SceneObject*> open;
        const eng::Scene& scene = w.world.engine().ActiveScene();
        for (std::size_t i = 0; i < scene.RootCount(); ++i) open.push_back(&scene.Root(i));
        while (!open.empty()) {
            const SceneObject* o = open.back();
            open.pop_back();
            ++n;
            for (std::size_t i = 0; i < o->ChildCount(); ++i) open.push_back(&o->Child(i));
        }
        return n;
    };
    const std::size_t before = objects();
    auto& balls = w.shelf->rafBalls;
    balls[1]->SetActive(false);   // taken earlier: the second take is the third ball
    // Indices of the shelf balls in the order six takes must find them. Ball 1 is off and gets
    // skipped, so stack place 1 is compared with shelf ball 2, and ball 7 stays behind.
    const std::vector<std::size_t> taken = {0, 2, 3, 4, 5, 6};
    for (std::size_t i = 0; i < taken.size(); ++i) {
        w.shelf->GetBall();
        // Six waits make 1.8 s, well under the 6 s refill period, so no ball returns to the shelf
        // midway and upsets the expected order.
        w.world.RunFor(0.3f);
    }
    EXPECT_EQ(objects(), before) << "no new copies";
    ASSERT_EQ(w.character->stackingBallList.size(), taken.size());
    for (std::size_t i = 0; i < taken.size(); ++i) {
        const SceneObject* ball = w.character->stackingBallList[i].Get();
        const SceneObject* source = balls[taken[i]].Get();
        ASSERT_NE(ball, nullptr);
        EXPECT_EQ(ball->Name(), source->Name() + "(Clone)");
        EXPECT_TRUE(ball->IsActiveInHierarchy());
        EXPECT_EQ(ball->LocalScale(), source->LocalScale());
        const auto* look = ball->GetComponent<eng::MeshRenderer>();
        const auto* sourceLook = source->GetComponent<eng::MeshRenderer>();
        ASSERT_NE(look, nullptr);
        EXPECT_EQ(look->SharedMaterial(), sourceLook->SharedMaterial()) << ball->Name();
        EXPECT_EQ(look->GetMesh(), sourceLook->GetMesh());
        // The index counts from 1: the bottom ball carries 1 and the third carries 3, the same
        // factor as in the flight height of 3 x 7.6.
        EXPECT_EQ(ball->GetComponent<BallMovement>()->index, static_cast<int>(i) + 1);
    }
}

TEST(IdleCharacter, StandingAtTheShelfStacksAtMostOneBallPerPaceUpToSix) {
    IdleWorld w(Shelf(8));
    w.Start();
    w.PlaceAt(w.ShelfStand());
    // A negative time means no ball has arrived yet, so the first one has no gap to be checked
    // against.
    double last = -1.0;
    std::size_t count = 0;
    for (int i = 0; i < 60 * 4; ++i) {
        w.world.Tick();
        const std::size_t n = w.character->stackingBallList.size();
        if (n != count) {
            // The stack may grow by one ball in a frame and must not shrink. The gap check below
            // relies on this, as it compares neighbouring arrivals.
            ASSERT_EQ(n, count + 1);
            const double now = w.world.engine().Time().time;
            if (last >= 0.0) {
                EXPECT_GE(now - last, 0.3 - 1e-6) << "ball " << n;
            }
            last = now;
            count = n;
        }
    }
    EXPECT_EQ(count, 6u);
    EXPECT_TRUE(w.fullText->IsActiveSelf());
    EXPECT_EQ(w.PresentShelfBalls(), 2) << "the rest stay on the shelf";

    w.PlaceAt(Vec3(0.0f, 0.0f, 0.0f));
    w.world.Tick(3);
    EXPECT_FALSE(w.fullText->IsActiveSelf()) << "leaving the shelf hides the label";
}

TEST(BallDistributorManager, OneTakenBallComesBackEverySixSeconds) {
    IdleWorld w(Shelf(3));
    // The refill clock also runs while the shelf is full. Once two balls are gone, the next frame
    // brings one back, giving 2 present and not 3, since one period returns a single ball.
    w.world.RunFor(6.5f);
    w.shelf->GetBall();
    w.shelf->GetBall();
    w.world.Tick();
    EXPECT_EQ(w.PresentShelfBalls(), 2) << "the clock passed 6 s: the first refill is at once";
    // The period starts again at that refill: 5.5 s is still too short, and the further 0.6 s
    // makes 6.1 s, which brings the third ball.
    w.world.RunFor(5.5f);
    EXPECT_EQ(w.PresentShelfBalls(), 2);
    w.world.RunFor(0.6f);
    EXPECT_EQ(w.PresentShelfBalls(), 3);
}

TEST(BallMovement, TheStackSwaysBehindAWalkingCharacterUpperBallsLaggingMore) {
    IdleWorld w(Shelf(4));
    w.Start();
    w.PlaceAt(w.ShelfStand());
    w.world.RunFor(1.4f);
    ASSERT_GE(w.character->stackingBallList.size(), 3u);
    // Extra time for the newest balls to finish their flight, so that the offsets measured below
    // come from the sway.
    w.world.RunFor(0.5f);
    w.Steer({1.0f, 0.0f});
    w.world.RunFor(0.3f);
    const float anchorX = w.anchor->Position().x;
    const float bottom = w.character->stackingBallList[0]->Position().x;
    const float top = w.character->stackingBallList[2]->Position().x;
    // The walk is towards +x, so lagging means a smaller x: the third ball is behind the first,
    // and the first is behind the anchor.
    EXPECT_LT(bottom, anchorX);
    EXPECT_LT(top, bottom) << "the third ball lags behind the first";
    w.Release();
    w.world.RunFor(3.0f);
    EXPECT_NEAR(w.character->stackingBallList[2]->Position().x, w.anchor->Position().x, 0.01f);
}

}  // namespace
}  // namespace game::test
