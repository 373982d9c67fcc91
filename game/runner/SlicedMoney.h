// A piece of a sliced note: opens its collider a moment after the cut, widens, joins the pile,
// and can be cut once more for the note's value.
#pragma once

#include "engine/scene/Component.h"
#include "engine/core/Object.h"
#include "engine/routines/Routine.h"
#include "game/runner/IPooledObject.h"

namespace eng {
class BoxCollider;
}

namespace game {

class GManager;

class SlicedMoney : public eng::Cloneable<SlicedMoney>, public IPooledObject {
public:
    eng::Ref<eng::BoxCollider> boxCollider;   // own collider, off in the template; taken when the piece starts
    eng::Ref<GManager> gManager;              // the run controller, found when the piece starts

    eng::Routine ColliderOpen();
    eng::Routine ScaleChange();
    eng::Routine MoneyBorder();

    // A restored cut note handed out again: the piece starts over as when it first started.
    void OnObjectSpawn() override;

protected:
    void OnStart() override;
    void OnTriggerEnter(const eng::TriggerContact& contact) override;

private:
    void Begin();
    eng::Routine Vanish();
    bool cut_ = false;   // cut a second time: invisible and on its way out
};

}  // namespace game
