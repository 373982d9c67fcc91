// The hand's swipe: it moves in world space relative to its note every physics step, so its
// kinematic trigger sweeps through the note's collider whatever the note's own motion.
#include "game/runner/BladeAIHand.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"

namespace game {

void BladeAIHand::OnEnable() {
    if (interrupted_) {
        // Shown again by a later hand-out of the same note: the automatic blade did not ask.
        interrupted_ = false;
        Owner().SetActive(false);
        return;
    }
    StartRoutine(Swipe());
}

void BladeAIHand::OnDisable() {
    if (swiping_) interrupted_ = true;
    swiping_ = false;
}

eng::Routine BladeAIHand::Swipe() {
    swiping_ = true;
    eng::SceneObject& hand = Owner();
    float elapsed = 0.0f;
    while (elapsed < swipeTime) {
        eng::SceneObject* note = hand.Parent();
        if (!note) break;
        const float t = elapsed / swipeTime;
        hand.SetPosition(note->Position() + swipeFrom + (swipeTo - swipeFrom) * t);
        co_await eng::WaitPhysicsStep{};
        elapsed += eng::Time::FixedStep;
    }
    swiping_ = false;
    // The hand is shown for one cut only; a note handed out again comes without it.
    hand.SetActive(false);
}

}  // namespace game
