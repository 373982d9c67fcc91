// A few copies of one hazard template (a tax note, a bomb, a cut tax note's halves), made when
// the level starts, taken in turn and taken back instead of being made and destroyed each time:
// a hazard lives at most 5 s and comes every 10 to 14 s, so a copy's turn comes back long after
// its last flight ended.
#pragma once

#include <array>
#include <cstddef>

#include "engine/frame/Engine.h"
#include "engine/core/Object.h"
#include "engine/scene/SceneObject.h"

namespace game {

class HazardCopies {
public:
    static constexpr std::size_t Count = 2;

    // Makes the copies of original, hidden; before play, so that play makes none.
    void Fill(eng::Engine& engine, const eng::SceneObject& original);
    // The next copy, at position and rotation, reset to original's state and shown. served tells
    // whether the copy flew before: its components then start over through their pooled-object
    // callback, which the caller calls; a first flight starts as any new copy does. A copy whose
    // turn comes while it is still out stays out, and a new copy of original takes its place.
    eng::SceneObject& Take(eng::Engine& engine, const eng::SceneObject& original, eng::Vec3 position,
                           eng::Quat rotation, bool& served);
    // Whether copy is one of these.
    bool Holds(const eng::SceneObject& copy) const;
    // Takes one of these copies out of play as a destroy would (hidden, every reference to it
    // empty) and keeps it for its next turn.
    void TakeBack(eng::SceneObject& copy);

private:
    struct Slot {
        eng::Ref<eng::SceneObject> copy;
        bool served = false;
    };
    std::array<Slot, Count> slots_;
    std::size_t next_ = 0;
};

}  // namespace game
