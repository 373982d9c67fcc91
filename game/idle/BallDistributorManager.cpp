// The shelf's take and refill, and the flight of a taken ball onto the stack.
#include "game/idle/BallDistributorManager.h"

#include <algorithm>

#include "engine/frame/Engine.h"
#include "engine/core/SetupError.h"
#include "engine/core/Stats.h"
#include "engine/render/MeshRenderer.h"
#include "game/idle/BallMovement.h"
#include "game/idle/IdleCharacter.h"
#include "game/idle/IdleClock.h"

namespace game {
namespace {

// A ball a made copy can stand for: a mesh and its look, nothing else.
bool IsPlainBall(const eng::SceneObject& ball) {
    return ball.ChildCount() == 0 && ball.ComponentCount() == 1 && ball.GetComponent<eng::MeshRenderer>();
}

}  // namespace

void BallDistributorManager::OnStart() {
    idleMoneyManager = GetEngine().FindFirstObjectOfType<IdleCharacter>();
    eng::Stats::Declare("idle.ballsStacked");
    // The stack never gives a ball back, so it never holds more copies than it has places.
    IdleCharacter* character = idleMoneyManager.Get();
    eng::SceneObject* first = rafBalls.empty() ? nullptr : rafBalls.front().Get();
    if (!character || !first || !IsPlainBall(*first)) return;
    const std::size_t places = character->maxBallCount < 0 ? 0 : static_cast<std::size_t>(character->maxBallCount);
    const std::size_t count = std::min(places, IdleCharacter::StackCapacity);
    stackCopies_.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        eng::SceneObject& copy = GetEngine().Instantiate(*first, first->Position(), eng::IdentityQuat());
        copy.AddComponent<BallMovement>();
        copy.SetActive(false);
        stackCopies_.emplace_back(copy);
    }
    // A taken ball flies under the stack's anchor for a moment: the anchor's list of children
    // gets its room now.
    eng::SceneObject* anchor = character->ballStackPoint.Get();
    if (!anchor) anchor = character->Owner().FindDescendant("MoneyStackPoint");   // the character starts later
    if (anchor)
        for (auto& copy : stackCopies_) copy->SetParent(anchor, false);
    for (auto& copy : stackCopies_) copy->SetParent(nullptr, false);
}

eng::SceneObject& BallDistributorManager::CopyOf(eng::SceneObject& ball) {
    eng::SceneObject* copy = nullptr;
    if (IsPlainBall(ball))
        for (auto& slot : stackCopies_)
            if (eng::SceneObject* made = slot.Get(); made && !made->IsActiveSelf() && !made->IsBeingDestroyed()) {
                copy = made;
                slot.Reset();
                break;
            }
    if (!copy) return GetEngine().Instantiate(ball, ball.Position(), eng::IdentityQuat());
    // Everything a copy of ball would take from it.
    copy->SetName(ball.Name() + "(Clone)");
    copy->SetTag(ball.Tag());
    copy->SetLocalScale(ball.LocalScale());
    copy->SetPosition(ball.Position());
    copy->SetRotation(eng::IdentityQuat());
    const auto& look = *ball.GetComponent<eng::MeshRenderer>();
    auto& own = *copy->GetComponent<eng::MeshRenderer>();
    own.SetMesh(look.GetMesh());
    own.SetSharedMaterial(look.SharedMaterial());
    own.castBlobShadow = look.castBlobShadow;
    own.tint = look.tint;
    own.SetEnabled(look.IsEnabled());
    copy->SetActive(ball.IsActiveSelf());
    return *copy;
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
        eng::FailSetup("no character with a \"MoneyStackPoint\"");
    eng::Engine& engine = GetEngine();
    eng::SceneObject& anchor = *idleMoneyManager->ballStackPoint;

    eng::SceneObject& copy = CopyOf(*ball);
    ball->SetActive(false);
    copy.SetParent(&anchor, true);
    idleMoneyManager->stackingBallList.push_back(copy);
    const int n = static_cast<int>(idleMoneyManager->stackingBallList.size());
    const float y = anchor.Position().y;
    engine.Tweens().LocalMove(copy, eng::Vec3(0.0f, y + static_cast<float>(n) * BallSpacing, 0.0f), 0.25f);
    StartRoutine(SetNull(copy));
    BallMovement* movement = copy.GetComponent<BallMovement>();
    if (!movement) movement = &copy.AddComponent<BallMovement>();
    movement->index = n;
    movement->followedCube = anchor;
    movement->velocity = eng::Vec3(0.0f);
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
