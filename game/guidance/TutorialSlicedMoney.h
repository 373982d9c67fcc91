// A half of the cut tutorial banknote: frozen in mid-air with its hint until the blade cuts
// it, which ends the runner tutorial.
#pragma once

#include "engine/scene/Component.h"
#include "engine/core/Object.h"
#include "engine/scene/SceneObject.h"
#include "engine/routines/Routine.h"

namespace eng {
class BoxCollider;
class MeshCollider;
}  // namespace eng

namespace game {

class TutorialSlicedMoney : public eng::Cloneable<TutorialSlicedMoney> {
public:
    eng::Ref<eng::SceneObject> slicedMoney;   // template: the pieces this half breaks into
    eng::Ref<eng::BoxCollider> boxCollider;   // own collider
    eng::Ref<eng::MeshCollider> meshCollider; // own second collider

    eng::Routine BoxColliderSetTrue();
    // The blade has cut this half (it pays once and is gone 5 s later).
    bool IsCut() const { return cut_; }

protected:
    void OnStart() override;
    void OnTriggerEnter(const eng::TriggerContact& contact) override;

private:
    bool cut_ = false;
};

}  // namespace game
