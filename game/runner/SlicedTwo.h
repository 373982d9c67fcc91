// A piece of a second-cut note: it only joins the pile; the blade cannot cut it.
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

class SlicedTwo : public eng::Cloneable<SlicedTwo>, public IPooledObject {
public:
    eng::Ref<GManager> gManager;              // the run controller, found when the piece starts
    eng::Ref<eng::BoxCollider> boxCollider;   // own collider, taken when the piece starts

    eng::Routine MoneyBorder();

    // A restored second-cut note handed out again: the piece joins the pile anew.
    void OnObjectSpawn() override;

protected:
    void OnStart() override;
};

}  // namespace game
