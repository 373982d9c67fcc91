// The queue of one pool: a fixed ring of copies made when the level starts. Taking the front
// and putting it back at the end is one index step, so a hand-out never allocates.
#pragma once

#include <cstddef>
#include <vector>

#include "engine/core/Object.h"
#include "engine/scene/SceneObject.h"

namespace game {

class PoolQueue {
public:
    // Makes room for capacity copies; only Append while the pool is built.
    void Reserve(std::size_t capacity) { slots_.reserve(capacity); }
    void Append(eng::SceneObject& copy) { slots_.push_back(Slot{copy, false, nullptr}); }

    // The template the copies were made from (a one-use pool makes fresh copies from it).
    eng::Ref<eng::SceneObject> templateObject;

    std::size_t Count() const { return slots_.size(); }
    bool IsEmpty() const { return slots_.empty(); }

    // The copy handed out longest ago (or never); nullptr when it was destroyed.
    eng::SceneObject* Front() const { return slots_[front_].copy.Get(); }
    // Whether the front copy has been used up by a one-use hand-out.
    bool IsFrontSpent() const { return slots_[front_].spent; }
    // What the front copy's use left behind in the scene (a cut effect); empty when nothing.
    eng::SceneObject* FrontLeftBehind() const { return slots_[front_].leftBehind.Get(); }
    void MarkFrontSpent(eng::SceneObject* leftBehind) {
        slots_[front_].spent = true;
        slots_[front_].leftBehind = leftBehind;
    }
    // Puts a fresh copy in the front slot in place of the one there.
    void ReplaceFront(eng::SceneObject& copy) { slots_[front_] = Slot{copy, false, nullptr}; }
    // Moves the front copy to the end of the queue.
    void Rotate() { front_ = (front_ + 1) % slots_.size(); }

    // The copy at position i counted from the front (0 is the front).
    eng::SceneObject* At(std::size_t i) const { return slots_[(front_ + i) % slots_.size()].copy.Get(); }

private:
    struct Slot {
        eng::Ref<eng::SceneObject> copy;
        bool spent = false;                      // used by a one-use hand-out
        eng::Ref<eng::SceneObject> leftBehind;   // its detached cut effect
    };
    std::vector<Slot> slots_;
    std::size_t front_ = 0;
};

}  // namespace game
