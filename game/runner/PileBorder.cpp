// The pile's bound: the routine both kinds of piece run when they start.
#include "game/runner/PileBorder.h"

#include "engine/core/Stats.h"
#include "engine/physics/Collider.h"
#include "game/frame/GManager.h"

namespace game::PileBorder {

eng::Routine Join(GManager& gManager, eng::SceneObject& piece, eng::Ref<eng::BoxCollider> collider) {
    // A piece cut again stays in the list and keeps counting toward the bound.
    gManager.slicedMoneyList.emplace_back(&piece);
    eng::Stats::Add("pilePieces");
    if (gManager.slicedMoneyList.size() < Bound) co_return;
    co_await eng::WaitSeconds(DropOutDelay);
    if (collider) collider->SetTrigger(true);
}

}  // namespace game::PileBorder
