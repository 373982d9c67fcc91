// A piece of a sliced note: opens its collider a moment after the cut, widens, joins the pile,
// and can be cut once more for the note's value.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/routines/Routine.h"

namespace eng {
class BoxCollider;
}

namespace game {

class GManager;

class SlicedMoney : public eng::Cloneable<SlicedMoney> {
public:
    eng::Ref<eng::BoxCollider> boxCollider;   // own collider, off in the template; taken when the piece starts
    eng::Ref<GManager> gManager;              // the run controller, found when the piece starts

    eng::Routine ColliderOpen();
    eng::Routine ScaleChange();
    eng::Routine MoneyBorder();

protected:
    void OnStart() override;
    void OnTriggerEnter(const eng::TriggerContact& contact) override;

private:
    bool cut_ = false;   // cut a second time: invisible and on its way out
};

}  // namespace game
