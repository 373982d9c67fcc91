// A few copies of one hazard template (a tax note, a bomb, a cut tax note's halves), taken in
// turn and taken back instead of being made and destroyed each time: a hazard lives at most
// 5 s and comes every 10 to 14 s, so a copy's turn comes back long after its last use ended.
#pragma once

#include <array>
#include <cstddef>

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"

namespace game {

class HazardCopies {
public:
    // The next copy, at position and rotation: made from original the first time its turn
    // comes (reused false; its components start as any new copy's do), afterwards the copy
    // taken back, reset to original's state and shown again (reused true: its components call
    // their pooled-object callback themselves when told by the caller).
    eng::SceneObject& Take(eng::Engine& engine, const eng::SceneObject& original, eng::Vec3 position,
                           eng::Quat rotation, bool& reused);
    // Whether copy is one of these.
    bool Holds(const eng::SceneObject& copy) const;
    // Takes one of these copies out of play as a destroy would (hidden, every reference to it
    // empty) and keeps it for its next turn.
    void TakeBack(eng::SceneObject& copy);

private:
    static constexpr std::size_t Count = 2;
    std::array<eng::Ref<eng::SceneObject>, Count> copies_;
    std::size_t next_ = 0;
};

}  // namespace game
