// The runner tutorial's banknote: after the tap to start it flies in and shows a hand hint;
// cut, it leaves two frozen halves with hints, and cutting one of those ends the tutorial.
#pragma once

#include "engine/scene/Component.h"
#include "engine/core/Object.h"
#include "engine/scene/SceneObject.h"
#include "engine/routines/Routine.h"

namespace eng {
class BoxCollider;
}

namespace game {

class MoneySpawner;

class Tutorial : public eng::Cloneable<Tutorial> {
public:
    // Where the banknote flies to and where resumed halves wait, world units.
    static eng::Vec3 FlyInPoint() { return eng::Vec3(0.25f, 4.0f, 0.0f); }

    eng::Ref<MoneySpawner> moneySpawner;       // found when the tutorial starts
    bool throwMoney = false;                   // the fly-in (or the resumed halves) has begun
    eng::Ref<eng::SceneObject> tutorialMoney;  // template: the cut banknote's two halves
    eng::Ref<eng::BoxCollider> boxCollider;    // own collider

    eng::Routine BoxColliderSetTrue();
    eng::Routine TutorialMoney();
    // Freezes both halves of sliced 0.55 s after the cut and shows their hints.
    eng::Routine SlicedTutorial(eng::Ref<eng::SceneObject> sliced);

    // The fixed world orientation of the halves' hand hints.
    static eng::Quat HalfHandRotation();

protected:
    void OnStart() override;
    void OnFrame(float dt) override;
    void OnTriggerEnter(const eng::TriggerContact& contact) override;

private:
    void SetHand(bool visible);
    // Stage 1 stored (the app closed after this banknote was cut): the halves wait frozen at
    // the fly-in point so the player can finish the tutorial.
    void ResumeWithHalves();
    bool cut_ = false;
};

}  // namespace game
