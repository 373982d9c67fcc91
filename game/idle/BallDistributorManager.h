// The ball shelf: a fixed list of balls. The character takes the first present one onto its
// stack (a copy flies up and then follows on its own); one taken ball comes back every 6 s.
// The stack's copies are made when the shelf starts, hidden, and each takes the look of the
// ball it stands for when it is taken.
#pragma once

#include <vector>

#include "engine/scene/Component.h"
#include "engine/core/Object.h"
#include "engine/scene/SceneObject.h"
#include "engine/routines/Routine.h"

namespace game {

class IdleCharacter;

class BallDistributorManager : public eng::Cloneable<BallDistributorManager> {
public:
    // World units per stacked ball, in the anchor's local space (its scale sets the real gap).
    static constexpr float BallSpacing = 7.6f;
    static constexpr float RefillSeconds = 6.0f;

    std::vector<eng::Ref<eng::SceneObject>> rafBalls;   // the shelf's balls, in a fixed order
    eng::Ref<IdleCharacter> idleMoneyManager;           // found when the shelf starts
    float lastInstantiateTime = 0.0f;                   // game clock of the last refill, seconds

    // Takes the first present ball onto the character's stack; an empty shelf does nothing.
    void GetBall();
    // Shows the last taken ball in list order again.
    void RafBallActive();
    // Detaches a freshly stacked ball once its flight up is over.
    eng::Routine SetNull(eng::Ref<eng::SceneObject> ball);

protected:
    void OnStart() override;
    void OnFrame(float dt) override;

private:
    // A copy of ball at its place, unparented and shown: one made when the shelf started,
    // dressed as ball, or a new copy when none is left or ball is not a plain ball.
    eng::SceneObject& CopyOf(eng::SceneObject& ball);

    std::vector<eng::Ref<eng::SceneObject>> stackCopies_;   // hidden, ready for the stack
};

}  // namespace game
