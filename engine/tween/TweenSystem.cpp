// The tween pool and its per-frame update.
#include "engine/tween/TweenSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/SceneObject.h"

namespace eng {

// Runs timed animations from a pool of reusable records. A Tween handle holds a slot and a
// generation and looks its record up on each call, so its calls do nothing once the tween has
// ended. Make fills a slot, the setters adjust it, and Update counts down the delay, captures the
// start values, advances the time and writes the eased value through Apply. Finish frees the slot
// and outdates its handles.
TweenRecord* Tween::Get() const { return system_ ? system_->At(slot_, generation_) : nullptr; }

Tween& Tween::SetEase(Ease ease) {
    if (TweenRecord* r = Get()) r->ease = ease;
    return *this;
}
Tween& Tween::SetLoops(int loops, LoopType type) {
    if (TweenRecord* r = Get()) {
        // The end test in Update needs loops > 0, so a stored 0 would run endlessly; it becomes
        // one pass. Negative counts have no last pass.
        r->loops = loops == 0 ? 1 : loops;
        r->loopType = type;
    }
    return *this;
}
Tween& Tween::SetDelay(float seconds) {
    // Update counts the delay down before advancing the tween, so setting one on a running tween
    // pauses it.
    if (TweenRecord* r = Get()) r->delay = std::max(0.0f, seconds);
    return *this;
}
Tween& Tween::OnComplete(InplaceFunction<void()> callback) {
    if (TweenRecord* r = Get()) r->onComplete = std::move(callback);
    return *this;
}
void Tween::Kill(bool complete) {
    TweenRecord* r = Get();
    if (!r) return;
    if (complete) {
        if (!r->started) {
            // A tween still in its delay or not yet updated has no start values, and Apply needs
            // them to mix from.
            r->started = true;
            system_->Apply(*r, -1.0f);   // capture the start values first
        }
        // Two Yoyo passes go out and back, so an even count ends on the start value. An endless
        // tween is completed at its goal.
        int endsAtStart = r->loopType == LoopType::Yoyo && r->loops > 0 && r->loops % 2 == 0;
        system_->Apply(*r, endsAtStart ? 0.0f : 1.0f);
    }
    system_->Finish(slot_, complete);
}
bool Tween::IsActive() const { return Get() != nullptr; }

TweenSystem::TweenSystem() {
    records_.reserve(512);
    free_.reserve(512);
    records_.emplace_back();   // slot 0 is never handed out
}

TweenRecord* TweenSystem::At(uint32_t slot, uint32_t generation) {
    // Slot 0 is the reserved entry. The generation below tells a reused slot from the tween an old
    // handle was made for.
    if (slot == 0 || slot >= records_.size()) return nullptr;
    TweenRecord& r = records_[slot];
    return r.active && r.generation == generation ? &r : nullptr;
}

Tween TweenSystem::Make(Kind kind, SceneObject* target, float duration) {
    uint32_t slot;
    if (!free_.empty()) {
        slot = free_.back();
        free_.pop_back();
    } else {
        slot = static_cast<uint32_t>(records_.size());
        records_.emplace_back();
    }
    TweenRecord& r = records_[slot];
    uint32_t generation = r.generation;
    // Clears what the slot's last tween left, but the generation must survive, or old handles
    // could match the new tween.
    r = TweenRecord{};
    r.generation = generation;
    r.active = true;
    r.kind = static_cast<uint8_t>(kind);
    r.target = target;
    // A target that has gone and one never given both read as null later; this flag keeps them
    // apart.
    r.hasTarget = target != nullptr;
    r.duration = std::max(0.0f, duration);
    ++active_;
    return Tween(this, slot, generation);
}

Tween TweenSystem::Move(SceneObject& target, Vec3 to, float duration) {
    Tween t = Make(Kind::Move, &target, duration);
    records_[t.slot_].to = to;
    return t;
}
Tween TweenSystem::LocalMove(SceneObject& target, Vec3 to, float duration) {
    Tween t = Make(Kind::LocalMove, &target, duration);
    records_[t.slot_].to = to;
    return t;
}
Tween TweenSystem::MoveAxis(SceneObject& target, int axis, float to, float duration) {
    Tween t = Make(Kind::MoveAxis, &target, duration);
    // Apply uses axis as a vector index, so values outside 0 to 2 are pulled to the nearest end.
    records_[t.slot_].axis = std::clamp(axis, 0, 2);
    records_[t.slot_].toValue = to;
    return t;
}
Tween TweenSystem::LocalMoveAxis(SceneObject& target, int axis, float to, float duration) {
    Tween t = Make(Kind::LocalMoveAxis, &target, duration);
    records_[t.slot_].axis = std::clamp(axis, 0, 2);
    records_[t.slot_].toValue = to;
    return t;
}
Tween TweenSystem::Scale(SceneObject& target, float to, float duration) {
    return ScaleTo(target, Vec3(to), duration);
}
Tween TweenSystem::ScaleTo(SceneObject& target, Vec3 to, float duration) {
    Tween t = Make(Kind::Scale, &target, duration);
    records_[t.slot_].to = to;
    return t;
}
Tween TweenSystem::Jump(SceneObject& target, Vec3 to, float jumpPower, int numJumps, float duration) {
    Tween t = Make(Kind::Jump, &target, duration);
    TweenRecord& r = records_[t.slot_];
    r.to = to;
    r.jumpPower = jumpPower;
    r.jumps = std::max(1, numJumps);
    return t;
}
Tween TweenSystem::Value(SceneObject* target, float from, float to, float duration,
                         InplaceFunction<void(float)> apply) {
    Tween t = Make(Kind::Value, target, duration);
    TweenRecord& r = records_[t.slot_];
    r.fromValue = from;
    r.toValue = to;
    r.apply = std::move(apply);
    return t;
}

// eased < 0 captures the start values; otherwise writes the value at that eased progress.
void TweenSystem::Apply(TweenRecord& r, float eased) {
    SceneObject* o = r.target.Get();
    if (r.hasTarget && !o) return;
    const bool capture = eased < 0.0f;
    switch (static_cast<Kind>(r.kind)) {
        case Kind::Move:
            if (capture) r.from = o->Position();
            else o->SetPosition(glm::mix(r.from, r.to, eased));
            break;
        case Kind::LocalMove:
            if (capture) r.from = o->LocalPosition();
            else o->SetLocalPosition(glm::mix(r.from, r.to, eased));
            break;
        case Kind::MoveAxis:
            if (capture) r.fromValue = o->Position()[r.axis];
            else {
                // Read anew each time, so the other two axes keep whatever else moved them, such
                // as a second axis tween.
                Vec3 p = o->Position();
                p[r.axis] = r.fromValue + (r.toValue - r.fromValue) * eased;
                o->SetPosition(p);
            }
            break;
        case Kind::LocalMoveAxis:
            if (capture) r.fromValue = o->LocalPosition()[r.axis];
            else {
                Vec3 p = o->LocalPosition();
                p[r.axis] = r.fromValue + (r.toValue - r.fromValue) * eased;
                o->SetLocalPosition(p);
            }
            break;
        case Kind::Scale:
            if (capture) r.from = o->LocalScale();
            else o->SetLocalScale(glm::mix(r.from, r.to, eased));
            break;
        case Kind::Jump:
            if (capture) r.from = o->Position();
            else {
                // The path eases; each arc is a parabola over its share of the raw time.
                Vec3 p = glm::mix(r.from, r.to, eased);
                float raw = r.duration > 0.0f ? std::clamp(r.elapsed / r.duration, 0.0f, 1.0f) : 1.0f;
                // With jumps = 2, raw 0.25 gives arc 0.5 and s 0.5, and 4 * 0.5 * 0.5 = 1 lifts by
                // the full jumpPower; at s = 0 the lift is zero.
                float arc = raw * static_cast<float>(r.jumps);
                float s = arc - std::floor(arc);
                if (raw >= 1.0f) s = 0.0f;
                p.y += r.jumpPower * 4.0f * s * (1.0f - s);
                o->SetPosition(p);
            }
            break;
        case Kind::Value:
            if (!capture && r.apply) r.apply(r.fromValue + (r.toValue - r.fromValue) * eased);
            break;
    }
}

void TweenSystem::Finish(uint32_t slot, bool runCallback) {
    TweenRecord& r = records_[slot];
    // Keeps a slot from entering free_ twice, which would hand it to two tweens.
    if (!r.active) return;
    // Moved out first and called last: by then the slot is free, and the callback may start a
    // tween that reuses it.
    InplaceFunction<void()> callback = std::move(r.onComplete);
    r.active = false;
    r.apply.Reset();
    ++r.generation;
    --active_;
    free_.push_back(slot);
    if (runCallback && callback) callback();
}

int TweenSystem::KillTweensOf(const SceneObject& target, bool complete) {
    int killed = 0;
    for (uint32_t slot = 1; slot < records_.size(); ++slot) {
        TweenRecord& r = records_[slot];
        if (r.active && r.target.Get() == &target) {
            Tween(this, slot, r.generation).Kill(complete);
            ++killed;
        }
    }
    return killed;
}

// Ends the tweens where they stand: no final value is written and no completion callback runs.
void TweenSystem::KillAll() {
    for (uint32_t slot = 1; slot < records_.size(); ++slot)
        if (records_[slot].active) Finish(slot, false);
}

void TweenSystem::Update(float dt) {
    // Tweens made by callbacks during this update start advancing next frame.
    const auto count = static_cast<uint32_t>(records_.size());
    for (uint32_t slot = 1; slot < count; ++slot) {
        TweenRecord& r = records_[slot];
        if (!r.active) continue;
        if (r.hasTarget && !r.target) {   // the target is gone: the tween ends with it
            Finish(slot, false);
            continue;
        }
        float step = dt;
        if (r.delay > 0.0f) {
            r.delay -= step;
            if (r.delay > 0.0f) continue;
            // What the frame has left after the delay counts as running time: delay 0.1 with dt
            // 0.16 leaves a step of 0.06.
            step = -r.delay;
            r.delay = 0.0f;
        }
        // Captured after the delay, so the tween starts from where the target is now, not where it
        // was when the tween was made.
        if (!r.started) {
            r.started = true;
            Apply(r, -1.0f);
        }
        r.elapsed += step;
        bool finished = false;
        // A long frame can cover several passes: duration 1 and elapsed 2.5 with endless loops
        // counts two and keeps 0.5. A zero duration counts one pass per update, since subtracting
        // it would never end the loop.
        while (r.duration <= 0.0f || r.elapsed >= r.duration) {
            ++r.loopsDone;
            if (r.loops > 0 && r.loopsDone >= r.loops) {
                finished = true;
                break;
            }
            if (r.duration <= 0.0f) break;
            r.elapsed -= r.duration;
        }
        float t = finished ? 1.0f : (r.duration > 0.0f ? r.elapsed / r.duration : 1.0f);
        bool mirrored = r.loopType == LoopType::Yoyo && (r.loopsDone % 2 == 1);
        // loopsDone already includes the last pass here, so the parity flips: with 2 loops the
        // final pass runs backward, yet loopsDone is 2.
        if (finished) mirrored = r.loopType == LoopType::Yoyo && (r.loopsDone % 2 == 0);
        float eased = Evaluate(r.ease, mirrored ? 1.0f - t : t);
        // The last write is pinned to exactly 0 or 1, whatever rounding the curve leaves.
        if (finished && mirrored) eased = 0.0f;
        if (finished && !mirrored) eased = 1.0f;
        Apply(r, eased);
        if (finished) Finish(slot, true);
    }
}

}  // namespace eng
