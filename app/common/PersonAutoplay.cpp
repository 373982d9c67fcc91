// What the autoplay does as a person, apart from the expert: when to buy the room's last piece,
// how long to wait for the count-down, and what is left of the level's room.
#include "app/common/Autoplay.h"

#include <algorithm>

#include "engine/frame/Engine.h"
#include "game/economy/MoneyManager.h"
#include "game/frame/GManager.h"
#include "game/idle/RoomManager.h"

namespace app {
namespace {

// A person waits for the count-down only for what it brings within a few seconds (100 a frame).
constexpr float PersonPatience = 100.0f * 60.0f * 8.0f;

}  // namespace

// The expert buys the room's last piece once the count-down is over: the money still moving
// into the bank would be lost with it.
bool Autoplay::ChooseGoal() {
    if (!person_) return ChooseGoalWithin(Bank(), Transferred(), true);
    // A person does not wait out the count-down: the room's last piece once nothing else worth
    // having lies within the money still to come (continuing banks the rest).
    const bool lastPiece = Transferred() || !WithinReach(Bank() + StillToCome(), false);
    return ChooseGoalWithin(Bank(), lastPiece, true);
}

// The pieces of the level's room not yet bought (room 3's completion clears every count, so
// this is read before it can).
int Autoplay::PiecesLeft() const {
    auto* run = engine_.FindFirstObjectOfType<game::GManager>();
    const int room = run ? run->whichIdle : 0;
    const eng::SettingsStore& store = engine_.Store();
    int left = 0;
    engine_.VisitActiveObjects([&](eng::SceneObject& o) {
        auto* manager = o.GetComponent<game::RoomManager>();
        if (!manager || manager->Table().room != room) return false;
        for (const game::RoomPiece& piece : manager->Table().pieces) left += store.GetInt(piece.key) == 1 ? 0 : 1;
        return true;
    });
    return left;
}

// The run's money that is still to move into the bank: all of the target until the transfer
// starts, then what the count-down has left; for a person, only what comes within its patience.
float Autoplay::StillToCome() const {
    auto* run = engine_.FindFirstObjectOfType<game::GManager>();
    auto* money = game::MoneyManager::Instance();
    if (!run || !money) return 0.0f;
    const float left = run->isInProcess ? std::max(money->currentMoney, 0.0f) : static_cast<float>(run->targetMoney);
    return person_ ? std::min(left, PersonPatience) : left;
}

// Whether anything for sale is worth having within limit (the free pick-ups and the shelf left
// out: they come and go); the current goal is left as it was.
bool Autoplay::WithinReach(float limit, bool lastPieceAllowed) {
    const Goal goal = goal_;
    eng::Ref<eng::SceneObject> object = goalObject_;
    const eng::Vec3 at = goalAt_;
    const bool found = ChooseGoalWithin(limit, lastPieceAllowed, false);
    goal_ = goal;
    goalObject_ = object;
    goalAt_ = at;
    return found;
}

}  // namespace app
