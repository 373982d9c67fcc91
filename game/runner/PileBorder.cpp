// The pile's bound and the fall out of the play area: the routine both kinds of piece run
// when they start.
#include "game/runner/PileBorder.h"

#include <algorithm>
#include <vector>

#include "engine/core/Stats.h"
#include "engine/physics/Collider.h"
#include "game/frame/GManager.h"
#include "game/runner/Bomb.h"

namespace game::PileBorder {

void Retire(eng::SceneObject& piece) {
    if (piece.IsBeingDestroyed() || !piece.IsActiveSelf()) return;
    piece.SetActive(false);
    piece.ForgetReferences();
}

namespace {

static_assert(KeptEntries >= Bound + static_cast<std::size_t>(Bomb::Lifetime / Bomb::DeleteInterval) + 1,
              "room is made only where neither the bound nor a bomb's removal looks");

void MakeRoom(std::vector<eng::Ref<eng::SceneObject>>& list) {
    if (list.size() < list.capacity() || list.size() <= KeptEntries) return;
    const auto from = list.begin() + static_cast<std::ptrdiff_t>(KeptEntries);
    list.erase(std::remove_if(from, list.end(), [](const eng::Ref<eng::SceneObject>& entry) { return !entry; }),
               list.end());
}

}  // namespace

eng::Routine Join(GManager& gManager, eng::SceneObject& piece, eng::Ref<eng::BoxCollider> collider) {
    // A piece cut again stays in the list and keeps counting toward the bound.
    MakeRoom(gManager.slicedMoneyList);
    gManager.slicedMoneyList.emplace_back(&piece);
    eng::Stats::Add("pilePieces");
    if (gManager.slicedMoneyList.size() >= Bound) {
        co_await eng::WaitSeconds(DropOutDelay);
        if (collider) collider->SetTrigger(true);
    }
    // A piece that dropped out of the pile, or that a bomb blew off the table, would fall for
    // ever, simulated and drawn every frame: once it is out of the play area it is gone. Its
    // entry stays in the list (empty, as for a piece cut again) and still counts.
    while (piece.Position().y >= FallLimit) co_await eng::WaitSeconds(FallCheckInterval);
    eng::Stats::Add("fallenPieces");
    Retire(piece);   // ends this routine with the piece's others
}

}  // namespace game::PileBorder
