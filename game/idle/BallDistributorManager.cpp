// The shelf's take and refill, and the flight of a taken ball onto the stack.
#include "game/idle/BallDistributorManager.h"

#include "engine/frame/Engine.h"
#include "engine/core/SetupError.h"
#include "engine/core/Stats.h"
#include "game/idle/BallMovement.h"
#include "game/idle/IdleCharacter.h"
#include "game/idle/IdleClock.h"

namespace game {

void BallDistributorManager::OnStart() {
    idleMoneyManager = GetEngine().FindFirstObjectOfType<IdleCharacter>();
    eng::Stats::Declare("idle.ballsStacked");
}

void BallDistributorManager::OnFrame(float) {
    bool anyTaken = false;
    for (const auto& ball : rafBalls)
        if (ball && !ball->IsActiveInHierarchy()) anyTaken = true;
    if (!anyTaken) return;
    if (static_cast<float>(IdleClock(GetEngine())) - lastInstantiateTime < RefillSeconds) return;
    RafBallActive();
}

void BallDistributorManager::RafBallActive() {
    for (auto it = rafBalls.rbegin(); it != rafBalls.rend(); ++it) {
        if (*it && !(*it)->IsActiveInHierarchy()) {
            (*it)->SetActive(true);
            break;
        }
    }
    lastInstantiateTime = static_cast<float>(IdleClock(GetEngine()));
}

void BallDistributorManager::GetBall() {
    eng::SceneObject* ball = nullptr;
    for (const auto& b : rafBalls)
        if (b && b->IsActiveInHierarchy()) {
            ball = b.Get();
            break;
        }
    if (!ball) return;
    if (!idleMoneyManager || !idleMoneyManager->ballStackPoint)
        eng::FailSetup("BallDistributorManager on '%s': no character with a \"MoneyStackPoint\"", Owner().Path().c_str());
    eng::Engine& engine = GetEngine();
    eng::SceneObject& anchor = *idleMoneyManager->ballStackPoint;

    eng::SceneObject& copy = engine.Instantiate(*ball, ball->Position(), eng::IdentityQuat());
    ball->SetActive(false);
    copy.SetParent(&anchor, true);
    idleMoneyManager->stackingBallList.push_back(copy);
    const int n = static_cast<int>(idleMoneyManager->stackingBallList.size());
    const float y = anchor.Position().y;
    engine.Tweens().LocalMove(copy, eng::Vec3(0.0f, y + static_cast<float>(n) * BallSpacing, 0.0f), 0.25f);
    StartRoutine(SetNull(copy));
    BallMovement& movement = copy.AddComponent<BallMovement>();
    movement.index = n;
    movement.followedCube = anchor;
    eng::Stats::Add("idle.ballsStacked");
}

eng::Routine BallDistributorManager::SetNull(eng::Ref<eng::SceneObject> ball) {
    co_await eng::WaitSeconds(0.25f);
    if (!ball) co_return;
    // Routines resume before tweens in a frame: finish the flight in the anchor's space first,
    // or its last step would land in world space once the ball is let go.
    GetEngine().Tweens().KillTweensOf(*ball, true);
    ball->SetParent(nullptr, true);
}

}  // namespace game
