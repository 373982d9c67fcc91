// The hand's swipe: it moves in world space relative to its note every physics step, so its
// kinematic trigger sweeps through the note's collider whatever the note's own motion.
#include "game/runner/BladeAIHand.h"

#include <algorithm>

#include "engine/frame/Engine.h"
#include "engine/scene/SceneObject.h"
#include "game/frame/Tags.h"

namespace game {

bool BladeAIHand::Cuts(const eng::SceneObject& blade, const eng::SceneObject& target) {
    if (!blade.CompareTag(Tags::Blade)) return false;
    if (!blade.GetComponent<BladeAIHand>()) return true;
    return blade.Parent() == &target;
}

// Each time the hand is shown, and each time its note comes back from the pool with it shown.
void BladeAIHand::OnEnable() { StartRoutine(Swipe()); }

eng::Routine BladeAIHand::Swipe() {
    eng::SceneObject& hand = Owner();
    float elapsed = 0.0f;
    while (elapsed <= swipeTime) {
        eng::SceneObject* note = hand.Parent();
        if (!note) co_return;
        const float t = std::min(elapsed / swipeTime, 1.0f);
        hand.SetPosition(note->Position() + swipeFrom + (swipeTo - swipeFrom) * t);
        co_await eng::WaitPhysicsStep{};
        elapsed += eng::Time::FixedStep;
    }
}

}  // namespace game
